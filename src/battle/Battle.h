#pragma once
// The game mode of every fight: it owns the fight's BattleScene, the per-fight managers
// (statistics, battle-sync sender and receiver), the battle clock, state, logic hold and
// pause, the two script goals and the fight scripts' Lua object, and steps one logic and one
// visual frame per rendered frame. Fight kinds derive from it. Owned by the Client as its
// current mode; main thread only. Lua failures are logged and dropped; nothing here throws
// across a frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Def/Role.pb.h"
#include "Msg/PassLevel.pb.h"
#include "Msg/SetEvent.pb.h"
#include "battle/BattleDigest.h"
#include "battle/BattleStatistic.h"
#include "battle/ItemDropMgr.h"
#include "actor/PlayerHitResult.h"
#include "battle/UIBattle.h"
#include "item/ItemContainer.h"
#include "mode/GameMode.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "scene/SceneActionMachineRun.h"
#include "scene/SceneLogicRun.h"
#include "script/ScriptObject.h"

class PlayerMain;
class NPCSpawner;
class NPC;
class Player;
class SkillItem;
class UIBattle;
class BattleSyncMgr;
class BattleSyncRecv;
class BattleScene;
class ShootMgr;
class ShootObj;
class SceneObj;
class ForceFieldMgr;
class HitEffectMgr;
class BattlePubEffectContainer;
struct PlayerHitResult;

namespace engine {
class GameObject;
class Input;
}
namespace BattleSync {
class SpawnNPC;
class SpawnNPCP;
class SpawnSceneObj;
class Ustate;
class PlayerAttr;
}

using PlayerList = std::vector<PlayerMain*>;

class Battle : public GameMode {
 public:
  enum class State : int32_t { not_start = 0, run = 1, end = 2 };
  enum class eBattleMultiPlayerMode : int32_t { none = 0, bs = 1, fs = 2 };
  // Who an aura reaches, seen from its caster.
  enum class UstateAuroraTarget : int32_t { ally = 0, allyExceptSelf = 1, enemy = 2, all = 3, allExceptSelf = 4 };

  // The two goals the fight scripts set.
  struct EventAndConditionEx {
    bool bIsCountingDownAndKill = false;
    float fCountDownDuration = 0;
    float fCountDownStartTime = 0;
    int32_t nCountKillNum = 0;
    int32_t nCountDownKillFinishEvent = 0;
    int32_t nCountDownKillFailEvent = 0;
    bool bIsCountingKillGroup = false;
    int32_t nCountKillGroupNum = 0;
    int32_t nCountKillGroupFinishEvent = 0;
    std::string sEndnDesc;
  };

  // Scene-event codes the battle feeds its scene.
  static constexpr int32_t EVENT_SCENE_START = 11;
  static constexpr int32_t EVENT_MAINROLE_CREATE = 12;
  static constexpr int32_t EVENT_NPC_BORN = 21;
  static constexpr int32_t EVENT_NPC_DIE = 23;
  static constexpr int32_t EVENT_NPC_DIE_COUNT = 25;
  static constexpr int32_t EVENT_GROUP_ON = 32;
  static constexpr int32_t EVENT_GROUP_OFF = 33;
  static constexpr int32_t EVENT_RANDOM = 51;
  static constexpr int32_t EVENT_OPEN_SECTION = 64;
  static constexpr int32_t EVENT_ENTER_SECTION = 65;
  static constexpr int32_t EVENT_LEVEL_END = 102;
  static constexpr int32_t EVENT_LEVEL_PASS_CALC = 103;
  static constexpr int32_t EVENT_LEVEL_FAIL_CALC = 104;

  Battle(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  // Without a scene row: no scene built by the mode (the mini battle).
  Battle();
  ~Battle() override;

  // The running battle: the current mode when it is a fight, else the mini battle's, else none.
  static Battle* Cur();
  static Battle* GetCur() { return Cur(); }
  // The HUD of Cur, or none.
  static UIBattle* UI();
  // The mini battle's instance; assigned by the mini battle while it runs.
  static inline Battle* sMiniBattle = nullptr;
  // Dialogues 20,000,000-29,999,999 of a repeated PVE fight are skipped while false.
  static inline bool bAlwayseShowBattledialog = false;
  // Fights this process started, and their results by display; never reset (the run's
  // summary reads them).
  static inline uint64_t nStarted = 0;
  static inline uint64_t nWon = 0;
  static inline uint64_t nLost = 0;

  // GameMode's slots.
  void OnSceneComplete() override;
  void OnPlayerComplete(Player* player) override;
  void Release() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnModeExit(GameMode* next) override;
  void OnDisconnect() override;
  void OnReconnectSucc() override;
  void DrawGizmos() override {}
  std::string DebugOut() override { return "Battle"; }

  // Not on a passive device; announced from an active one.
  engine::GameObject* SpawnPubEffect(const std::string& sRes, engine::Vector3 pos) override;
  virtual void BattleStart();
  virtual void _CreateUIBattle();
  // The server's level result and what it added to the bag; the gains are the caller's.
  virtual void OnBattleResult(const Msg::PassLevel::Res& res, const ItemContainer& lstPassGain);
  virtual void PostProcPlayerDead(Player* pl);
  virtual void NotifyPlayerDeadOver(Player* /*pl*/) {}
  virtual void _OnNPCGroupCleared(int32_t nGroup, Player* lastNpc);
  // eReturnType: 0 none, 1 back to the lobby, 2 to combat enhancement.
  virtual void ReturnToLobby(int32_t eReturnType);
  virtual void ReturnToViceLobby();
  virtual void CutScene(int32_t nSceneIdx, const std::string& sSceneModel, const std::string& sCutScene,
                        int32_t nStartSection);
  virtual void OnCutSceneBuilding();
  virtual void OnRecvBattleSyncStart() {}
  virtual eBattleMultiPlayerMode MultiplayerMode() const { return eBattleMultiPlayerMode::none; }

  // Frame parts; kinds with their own timing call them with their own step.
  void _DoUpdateLogicFrame(float fTime);
  void _DoUpdateVisualFrame(float fTime);
  void SetPauseAll(bool bPause) { bPauseEverything = bPause; }
  void SetHoldLogicForPlayers(bool bHold);
  // 0 while held, stopped or paused, else 1.
  float GetBattleTimeScale() const;
  void SetCountDownKillEvent(int32_t durationMS, int32_t nKillCount, int32_t nFinishEvent, int32_t nFailEvent,
                             const std::string& sDisplay);
  void SetKillGroupCountEvent(int32_t nCount, int32_t nFinishEvent, const std::string& sDisplay);
  void ShowDialog(int32_t nDialogId);
  // Queues (tp, arg) for the scene's next update; the force variant runs the matching rows now.
  void InvokeSceneEvent(int32_t tp, int32_t arg);
  void InvokeSceneEventForce(int32_t tp, int32_t arg);

  // Characters: the mode's (GetEnumerator, ForEachCharacter; f must not change the rosters).
  PlayerMain* GetSelfPlayer() const;
  PlayerList GetAllPlayers() const;
  PlayerList GetAllNPCs() const;
  PlayerList GetAllEnemys() const;
  PlayerList GetAllAllys() const;
  PlayerMain* GetBoss() const;
  PlayerMain* GetPlayerByID(int64_t id) const;
  PlayerMain* GetNPCBySerial(int32_t serial) const;
  PlayerList GetNPCListByGroup(int32_t group) const;
  int32_t GetNPCGroupRemain(int32_t group) const;
  PlayerList GetPlayerListBySummoner(int64_t summoner) const;
  int32_t GetPlayerCountBySummoner(int64_t summoner) const;
  PlayerMain* GetLastDeadNPC() const;
  PlayerMain* ScanOneTarget(int32_t team, float px, float pz, float ex, float ez, const std::string& sSort);
  static int32_t NegativeTeam(int32_t team) { return team == 1 ? 2 : team == 2 ? 1 : team; }
  int32_t GetTotalSectionCount() const;

  // Spawning; nothing on the sync-passive side.
  int32_t SpawnNPC(int32_t npcidx, int32_t group, int32_t level, engine::Vector3 pos, int32_t face);
  int32_t SpawnNPCSummon(int32_t npcidx, int32_t group, int32_t level, engine::Vector3 pos, int32_t face,
                         int64_t summoner);
  PlayerMain* SpawnNPCAndSend(const Config::SceneNPC::Item& row);
  int32_t SpawnNPCInSceneNPC(int32_t serial);
  int32_t SpawnAndSendSync(const Config::SceneNPC::Item& row);
  PlayerMain* SpawnNPCPAndSend(const Config::SceneNPC::Item& row);
  PlayerMain* CreateHiddenNPC(int32_t npcidx, int32_t level, float fStrength);
  PlayerMain* CreateHiddenNPC_Imp(int64_t id, int32_t npcidx, float level, float fStrength);
  engine::GameObject* SpawnPubEffect_Sync(const std::string& sRes, engine::Vector3 pos);
  // What the sync host announced; each does nothing on the host itself.
  void RecvSpawnNPC(const BattleSync::SpawnNPC& p);
  void RecvSpawnNPCP(const BattleSync::SpawnNPCP& p);
  void RecvSpawnSO(const BattleSync::SpawnSceneObj& p);
  // A driven character's unit state and attributes, for a character another device drives.
  void RecvUstate(const BattleSync::Ustate& p);
  void RecvSyncAttr(const BattleSync::PlayerAttr& p);
  void SetBlockerZone(int32_t zid, bool bEnable);
  void RepositionCameraRef(float y, float z);

  // Deaths and kills.
  void NotifyPlayerWake(Player* pl, bool bWakeStart);
  void InstantKill(PlayerMain* pl);
  void InstantKillQuiet(PlayerMain* pl);
  void InstantKillAEnemy();
  void DestroyAllEnemyQuiet();

  // Combat.
  void EmitAurora(Player* caster, UstateAuroraTarget kind, int32_t nUstateId, float fDuration, float fStrength,
                  float fRadius);
  // How far a character at pos may still move toward its facing (2 = +x, 1 = -x); 0 otherwise.
  float CanMoveDistance(engine::Vector3 pos, int32_t face);
  // Whether a character of another team stands in the way of pl's move of fDeltaMove along x
  // (within fMoveMargin beyond it, |dy| < 2, |dz| <= fHalfWidth); fDistance is the least free
  // gap to such a character, 99999 when none. Moves of 0.001 or less never collide.
  bool CheckCollideWithPlayer(PlayerMain* pl, float fHalfWidth, float fMoveMargin, float fDeltaMove, float& fDistance);
  static float _EvaluateSkillDamage(const SkillItem* skill);
  float _EvaluateAllSkillDamageMul(PlayerMain* pl) const;

  // Forced hits: resolved as a hit of attacker on target (the attacker's last battle skill
  // when none is given); the announcing variant also queues the hit for the battle link.
  std::optional<PlayerHitResult> PlayerForceBehit_Sync(PlayerMain* target, int32_t nHitPro, SkillItem* skill,
                                                       PlayerMain* attacker);
  void PlayerForceBehit(PlayerMain* target, int32_t nHitPro, SkillItem* skill, PlayerMain* attacker,
                        float fDamageScale);
  ShootObj* CreateShoot(PlayerMain* attacker, int32_t nShootId, engine::Vector3 vPos, engine::Vector3 vDir,
                        PlayerMain* target);
  // Deactivates the first active scene object without the tag.
  void RemoveASceneObj(const std::string& sTag);
  // The scene's placed objects, in the scene's list order: by spawn serial, the first with
  // the tag, every one with it.
  SceneObj* GetSceneObjBySerial(int32_t sn) const;
  SceneObj* GetSceneObjWithTag(const std::string& sTag) const;
  std::vector<SceneObj*> GetSceneObjListWithTag(const std::string& sTag) const;

  void DirectGoToNextBattle();

  // Up to the client (process wiring): back to the last town, and drop the role data, close
  // the link and return to login (with the channel logout).
  static inline std::function<void()> fnReturnToLastLobby;
  static inline std::function<void()> fnDisconnectAndReturnToLogin;
  // Diagnostic: told each step of the frame by name while set.
  static inline std::function<void(const char*)> fnFrameTrace;

  // Spawns the scene object of a row; its serial, or 0.
  static inline std::function<int32_t(Battle*, const Config::SceneNPC::Item&)> fnSpawnSceneObj;
  // Scene objects and pets, until their lists reach the fight: the first active scene
  // object without the tag is deactivated; every pet steps aside for a cut scene.
  static inline std::function<void(Battle*, const std::string&)> fnRemoveASceneObj;
  static inline std::function<void(Battle*)> fnPetsAside;
  // Projectiles, force fields, ustates, hits and triggers of the fight, until their managers
  // reach it: unset, nothing is created, stepped, added, resolved or told.
  static inline std::function<ShootObj*(Battle*, PlayerMain*, int32_t, engine::Vector3, engine::Vector3, PlayerMain*)>
      fnCreateShoot;
  static inline std::function<void(Battle*, float)> fnUpdateShoot;
  static inline std::function<void(Battle*)> fnClearShoots;
  static inline std::function<void(Battle*, float)> fnUpdateForceField;
  static inline std::function<void(PlayerMain*, int32_t, float, float, int32_t, PlayerMain*)> fnAddUstate;
  // A unit state removed and started again (character, id, duration, strength, overlap, caster, skill).
  static inline std::function<void(PlayerMain*, int32_t, float, float, int32_t, PlayerMain*, int32_t)> fnReaddUstate;
  static inline std::function<std::optional<PlayerHitResult>(PlayerMain*, PlayerMain*, int32_t, SkillItem*)> fnHitPlayer;

  // The Lua object's instance table; empty without an object.
  const lua::LuaTable* mLuaClass() const;

  engine::Handle<UIBattle> mUIBattle;
  std::unique_ptr<BattleStatistic> mStatistics;
  bool mHoldBattleLogic = false;
  std::unique_ptr<BattleSyncMgr> mSync;
  std::unique_ptr<BattleSyncRecv> mSyncRecv;
  std::unique_ptr<HitEffectMgr> mHitEffMgr;
  std::vector<std::unique_ptr<Player>> lstHiddenNPC;
  float mBattleTimeEllaps = 0;
  State mState = State::not_start;
  bool bStopBattleTime = false;
  bool bPauseEverything = false;
  EventAndConditionEx mEventAndContidion;
  std::unique_ptr<ScriptObject> mScrObj;
  bool bAutoStartBattle = true;
  bool bAllowPause = true;
  bool bNoSlowMotionAtResult = false;
  std::vector<Player*> mDeadNPCs;
  // Synchronised fights: logic frames run so far and the state digest after the latest, which
  // each frame also logs (function channel: the log file, not the road console), so that two
  // devices' logs can be compared.
  int64_t nLogicFrameCount = 0;
  uint64_t nLastDigest = 0;
  BattleDigest::Fields mLastDigestFields{};
  // Taken once, in the logic frame that saw the fight end (BattleDigest::ComputeOutcome).
  uint64_t nOutcomeDigest = 0;
  int32_t nShootIDGen = 0;
  int32_t nCurSummonNPCSerial = 10000;
  std::optional<Config::SceneAttr::Item> mSceneAttr;

 protected:
  void ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) override;
  void _Init();
  void _InitMainRole();
  void _UpdatePlayerLogicFrame(float fTime);
  // A lockstep fight's props and scene events, in its logic frames once it started.
  void _StepSceneInLockstep(float fTime);
  void _UpdatePlayerVisualFrame(float fTime);
  void _UpdateNPCLogicFrame(float fTime);
  void _CheckCountDown();
  void _CheckDebugKeys(const engine::Input& in);
  // Calls a member of the Lua object; a missing member or object is skipped.
  void _CallLua(const char* sMember, const lua::LuaValues& args = {});
  BattleScene* _BattleScene() const;
  static bool _IsNPC(const Player* pl);
  // The NPC roster in list order; empty without one.
  std::vector<Player*> _NPCs() const;
  // An NPC's scene serial and group, 0 for any other character. Read from the character's
  // logic object, which outlives its release (a quiet kill releases first).
  static int32_t _Serial(const Player* pl);
  static int32_t _Group(const Player* pl);
  static int32_t _Serial(const PlayerMain* pl);
  static int32_t _Group(const PlayerMain* pl);
  // Whether an armed scene event will still spawn an NPC of the group.
  bool _CheckHasNPCWillBorn(int32_t group) const;
  static Msg::SetEvent::Req _Ev(int32_t tp, int32_t arg);
  static void _Trace(const char* step);

 private:
  std::vector<Player*> mPlayerSnapshot;  // the logic frame's list room only: empty between frames
};

// The PVE fight kinds live beside their own code; included here so users of Battle see them
// (Battle_PVE.h brings the secret room along).
#include "battle/Battle_Arena.h"
#include "battle/Battle_PVE.h"
// The one-rival fights.
#include "battle/Battle_Dragon.h"
#include "battle/Battle_GuildWar.h"
#include "battle/Battle_TransportRob.h"
