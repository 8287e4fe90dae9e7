#pragma once
// Base of every town and fight mode. A mode is built for one scene-change reply, owns that
// scene's scene object and its deterministic random table, and lives until the next mode
// replaces it: construction (Create), GameModeInit once it is current, per-frame steps,
// then OnModeExit and Release when replaced. Owned by the Client; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Cfg/SceneBase.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "actor/npc/NPCSpawner.h"
#include "actor/PlayerBuildNotifier.h"
#include "core/RandomCached.h"
#include "core/FunctionParamSet.h"
#include "mode/BattlePubEffectContainer.h"
#include "scene/GameScene.h"
#include "scene/SceneActionMachineRun.h"
#include "scene/SceneLogicRun.h"

// The time steps of the current frame: visual update and one logic step, in seconds.
struct GameModeTiming {
  static inline float fUpdateVisualDeltaTime = 0;
  static inline float fUpdateLogicDeltaTime = 0;
};

class NPC;
class Player;

class GameMode : public GameScene::GameSceneBuildListener, public PlayerBuildNotifier::Listener {
  static inline GameMode* sCur = nullptr;
  static inline uint64_t sModeSerials = 0;
  const uint64_t nModeSerial = ++sModeSerials;

 protected:
  bool bFightMode = false;

 public:
  // The current mode, set by the client when the mode changes; null without one.
  static GameMode* Cur() { return sCur; }
  static void SetCur(GameMode* mode) { sCur = mode; }
  // Set by the fight modes' base: their current-mode lookup, asked many times a frame, tests
  // this instead of a dynamic cast.
  bool IsFightMode() const { return bFightMode; }
  // Unique to this mode within the process (never 0); kept where a mode outlives a call.
  uint64_t ModeSerial() const { return nModeSerial; }

  // Without a row the mode has no scene.
  explicit GameMode(const Config::SceneBase::Item* row = nullptr, const Msg::ChangeScene::Res* reply = nullptr);
  ~GameMode() override;
  GameMode(const GameMode&) = delete;
  GameMode& operator=(const GameMode&) = delete;

  // Constructs a mode of class T with its scene object: a base constructor cannot reach the
  // subclass's ConstructScene, so the scene is built right after.
  template <class T>
  static std::unique_ptr<T> Create(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply) {
    auto mode = std::make_unique<T>(row, reply);
    if (row) static_cast<GameMode&>(*mode).ConstructScene(*row, reply);
    return mode;
  }

  // Once the mode is current: asks for the current role, keeps only the main role, listens
  // for character builds and seeds the random table from the scene's unique id.
  void GameModeInit();

  void OnSceneComplete() override;
  void OnPlayerComplete(Player* player) override;
  virtual void OnRecvSyncRoles(const Msg::SyncRoles::Res& res);
  virtual void Release();
  virtual void OnUpdate();
  virtual void OnLateUpdate();
  virtual void OnModeExit(GameMode* next);
  virtual void OnDisconnect() {}
  virtual void OnReconnectSucc() {}
  virtual void DrawGizmos() {}
  virtual std::string DebugOut() { return {}; }
  // Every character of the mode: the player roster, then the NPC roster, each by index.
  virtual std::vector<Player*> GetEnumerator() const;
  virtual void ForEachCharacter(const std::function<void(Player*)>& f) const;
  // A public effect of the mode at a place with no turn; a fight also announces it.
  virtual engine::GameObject* SpawnPubEffect(const std::string& sRes, engine::Vector3 pos);
  // A public effect on its own clock, held by the mode's container;
  // none without the container, the name (a name that leaves its folder included) or the
  // template.
  engine::GameObject* SpawnPubEffectRot(const std::string& sRes, engine::Vector3 pos, engine::Quaternion rot);
  // A camera shake of that vector and duration; a plain slow motion at `rate` for `fTime`.
  void CamShake(float x, float y, float z, float fTime);
  void CamSlowMotion(float rate, float fTime);
  // Switches a one-shot effect to its own clock (the effects layer's); assigned by the wiring.
  static inline std::function<void(engine::GameObject*)> fnRunOnOwnClock;

  // The scene's configuration index; 0 without a scene.
  int32_t SceneIdx() const { return mGameScene ? mGameScene->mSceneConf.idx() : 0; }
  const Config::SceneBase::Item* SceneConf() const { return mGameScene ? &mGameScene->mSceneConf : nullptr; }
  GameScene* GetScene() const { return mGameScene.get(); }
  // Asks the server for that scene.
  void EnterPVE(int32_t sceneId);

  // Runners. Every scene event reaches the logics first, then the machines.
  void OnSceneEventTriggered(int32_t ev, int32_t param);
  // Both do nothing without a logic runner; sParam is "name=value;..." text.
  void StartLogic(const std::string& sLogic, const std::string& sParam);
  void StopLogic(const std::string& sLogic);
  void StartMachine(const std::string& sLogic);
  void StartMachineWithParams(const std::string& sLogic, const FunctionParamSet& fps);

  // Spawn-row cells are percentages of the bounds.
  static constexpr float CELL_MAX = 100;
  // Scene NPCs. The world position of a row (the origin without one or without a scene): by
  // its position type "gr" (percent of the total bounds), "p" (absolute), "cam" (percent of
  // the camera bounds), "s_pos"/"f_pos" (an offset from the main role, clamped to the spawn
  // bounds), anything else percent of the spawn bounds; at the ground height.
  engine::Vector3 GetSpawnPoint(const Config::SceneNPC::Item* spwconf);
  engine::Vector3 GetSpawnPoint(const std::string& postype, float cx, float cz);
  // None for no row or when an NPC of the row's serial exists.
  NPC* SpawnSceneNPC_Imp(const Config::SceneNPC::Item* cmd);
  // None unless the spawned character is an NPCP.
  NPC* SpawnNPCP_Imp(const Config::SceneNPC::Item& spw_item);
  // The first NPC of the mode (player roster first, then the NPC roster) with that serial.
  NPC* GetNPCBySn(int32_t sn);
  // The first NPC of the mode whose NPC role row has that index, or that character id.
  NPC* GetNPCByIdx(int32_t idx);
  NPC* GetNPCById(int64_t id);
  // Releases the NPC of the row's NPC index and takes it off the roster; nothing without one.
  void RemoveNPCP(const Config::SceneNPC::Item& spw_item);
  // Whether the NPC roster has an active character.
  bool NPCExist() const;
  // Spawns the scene's NPC row of that serial (a scene-object NPC for role type "npcp");
  // a serial of 0, a missing row or role is logged or shown and spawns nothing.
  void SpawnNPCBySerial(int32_t nSerial);

  std::unique_ptr<GameScene> mGameScene;
  RandomCached mRandCache;
  // The public-effect container on the scene object "PubEff", made at scene completion.
  engine::Handle<BattlePubEffectContainer> mPubEffContainer;
  // Queues the scene event of entering section nSection for the scene's rows.
  void EnterSection(int32_t nSection);
  std::unique_ptr<NPCSpawner> mNPCSpawner;  // the mode's NPC roster
  // The machines, made by every mode; stepped by the base update, or by a fight's logic frame.
  std::unique_ptr<SceneActionMachineRun> mActionMachineRun = std::make_unique<SceneActionMachineRun>();
  // The Lua logics, made only by the modes that run them (towns, fights); none elsewhere.
  std::unique_ptr<SceneLogicRun> mSceneLogicRun;

 protected:
  // Builds the mode's scene object; the base builds none.
  virtual void ConstructScene(const Config::SceneBase::Item& /*row*/, const Msg::ChangeScene::Res* /*reply*/) {}
  // Known characters are updated, the others spawned into this mode (at the origin when the
  // record has no position).
  void _OnRecvSyncRolesDefault(const Msg::SyncRoles::Res& res);
};
