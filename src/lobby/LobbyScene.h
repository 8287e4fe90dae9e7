#pragma once
// The plain town's scene object (the guild hall's too): loads the engine scene "Lobby"
// through the loading screen with the town's NPC models preloaded, limits the shown players
// by the "LobbyModelNum" setting, sets up the side-scrolling camera, spreads other players
// over the grid, turns battle-entrance zones into the battle selection and runs the scene's
// event machine. Owned by its town mode; main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Cfg/SceneNPC.pb.h"
#include "actor/MainRoleNotifier.h"
#include "core/FunctionParamSet.h"
#include "lobby/LobbyMainCamCtrl.h"
#include "lobby/LobbyScenePlayerPosMgr.h"
#include "platform/engine/Object.h"
#include "scene/GameScene.h"

class LobbyScene : public GameScene, public MainRoleNotifier::Listener {
 public:
  // Hook of the process wiring (the guide is above the towns): the "scene" argument of the
  // tutorial's accepted quest that ends on passing a scene; empty without one.
  static inline std::function<std::string()> GuideSceneQuestArg;
  // A guild scene's preload: the models of its NPCs (the fight's preload, above this layer).
  static inline std::function<void(int32_t nSceneIdx)> fnGuildScenePreload;

  LobbyScene(const Config::SceneBase::Item& conf, const Msg::ChangeScene::Res* change_scene);
  ~LobbyScene() override;

  // Re-reads "LobbyModelNum" (missing: the last entry; outside 0-3: clamped).
  void NotifyModelNumSettingChanged();
  // The stored visible-player setting ("LobbyModelNum") as an index into a town's four-step
  // table: only 1-3 are ever written, anything else is read as the nearest end.
  static size_t ModelNumSettingIdx(int defaultIdx);
  int32_t GetEntranceIDByLobbyID(int32_t id);
  int32_t GetAPveEntrance();
  engine::Vector3 GetEntrancePos(int32_t id);
  // After the frame: the camera place, then the main camera director.
  void DoLateUpdate() override;

  void SceneEventOut(const Config::SceneEvent::Item& evout) override;
  void Update() override;
  void OnExit() override;
  engine::Bounds GetMovableBounds() override;
  engine::Bounds GetCamBounds() override;
  std::string GetEngineSceneName() override { return "Lobby"; }
  void OnMainRoleTriggerZone(SceneZone* sz) override;
  int32_t MaxNonNPCPlayerNum() override { return nMaxPlayerModel; }
  void ProcPlayerEnter(Player* pl) override;
  void ProcPlayerMove(Player* pl, engine::Vector3 vpos) override;
  void ProcPlayerLeave(int64_t pid) override;
  void OnLevelChange(int32_t nOld, int32_t nCur) override;

  std::array<int32_t, 4> arModelNumForType{3, 10, 30, 999};
  int32_t nMaxPlayerModel = 999;
  engine::Handle<LobbyMainCamCtrl> mCamCtrl;
  std::unique_ptr<LobbyScenePlayerPosMgr> mPlayerPosMgr;

 protected:
  void _BuildConcreteContent() override;
  void _HandleResorecePreload() override;
  void _InitMainCamera() override;
  // Rebuilds every trigger zone (an entrance above the role's level is hidden).
  void RefreshSceneZone();
  // Row actions: one scene NPC by the row's serial argument, or the NPC group it names,
  // through the current mode; unknown rows and NPCs are shown on the HUD.
  void _ProcSceneEventSpawnNPC(const Config::SceneEvent::Item& evout);
  void _ProcSceneEventSpawnNPCGroup(const Config::SceneEvent::Item& evout);
  // False when the row's NPC is unknown (shown with text `unknownText`).
  bool _SpawnRow(const Config::SceneNPC::Item& row, int32_t unknownText);
};

// Fills the preload lists with the town's NPC models and animation groups.
class LobbyScenePreload {
 public:
  static void HandelLobbyScenePreload(GameScene* scene);
};
