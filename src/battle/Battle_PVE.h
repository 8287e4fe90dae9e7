#pragma once
// The single-player dungeon fight and the base of every PVE fight kind: started as soon as its
// scene is built, NPC groups counted (clearing group 99 passes the level), the level end sent
// with a star rating, relive buffs stacked, drops through its own ItemDropMgr, a friend ally
// and the lord-tower boss's HP kept between attempts. Main thread only; owned by the Client as
// its mode. A failed or misbehaving cond_script rates 0 stars; nothing here throws.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Def/Event.pb.h"
#include "Def/Role.pb.h"
#include "actor/MainRoleNotifier.h"
#include "battle/Battle.h"
#include "battle/ItemDropMgr.h"
#include "data/EventMgr.h"

class SceneObj;
struct PickFlyEndParam;

class Battle_PVE : public Battle, public MainRoleNotifier::Listener, public EventMgr::Listener {
 public:
  // A relive buff collected in this fight and how often.
  struct UstateStackNode {
    int32_t us = 0;
    int32_t stack = 0;
  };

  // The level's star conditions (cond_type_N of the scene row).
  enum SceneStarType : int32_t {
    SCENE_STAR_NOCHECK = 0,
    SCENE_STAR_TIME_BELOW = 1,
    SCENE_STAR_TIME_ABOVE = 2,
    SCENE_STAR_KILL_COUNT = 3,
    SCENE_STAR_KILL_GROUP_COUNT = 4,
    SCENE_STAR_HP_ABOVE = 5,
    SCENE_STAR_FRIEND_HP_ABOVE = 6,
    SCENE_STAR_FRIEND_ALIVE = 7,
  };

  static constexpr int32_t SCENE_PVE_GUILD_DUNGEON_BOSS = 45;
  static constexpr int32_t SCENE_PVE_LORD_TOWER = 56;
  static constexpr int32_t LORD_TOWER_BOSS_SERIAL = 9901;
  static constexpr int32_t COUNTER_RECORD_LOARD_TOWER_BOSS_HP = 1302;
  static constexpr int32_t COUNTER_RUSH_SCORE_TODAY = 11000101;
  static constexpr int32_t EVENT_GUILD_DUNGEON = 102545;
  static constexpr int32_t ITEM_GOLD = 501001;
  static constexpr int32_t LAST_GROUP = 99;

  Battle_PVE(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  ~Battle_PVE() override;

  // The current mode when it is a PVE fight, else none.
  static Battle_PVE* Cur();

  std::string DebugOut() override { return "Battle_PVE"; }
  void OnSceneComplete() override;
  void OnPlayerComplete(Player* player) override;
  void OnRecvSyncRoles(const Msg::SyncRoles::Res& res) override;
  void Release() override;
  void OnLateUpdate() override;
  void OnReconnectSucc() override;
  void PostProcPlayerDead(Player* deadpl) override;
  void _OnNPCGroupCleared(int32_t nGroup, Player* deadnpc) override;
  void CutScene(int32_t nSceneIdx, const std::string& sSceneModel, const std::string& sCutScene,
                int32_t nStartSection) override;
  void OnCutSceneBuilding() override;

  // MainRoleNotifier::Listener: nothing to do.
  void OnLevelChange(int32_t /*old*/, int32_t /*cur*/) override {}
  void OnCounterUpdate(const Def::Counter* /*oldCnt*/, const Def::Counter& /*cnt*/) override {}
  void OnAttrChanged(const Def::RoleAttr& /*oldAttr*/, const Def::RoleAttr& /*newAttr*/, int32_t /*oldCombat*/,
                     int32_t /*combat*/) override {}
  void OnPlayerVipInfoChange() override {}
  // EventMgr::Listener: keeps today's rush-challenge score.
  void OnEventUpdate(const Def::Event& ev) override;

  // The level's end; deadpl is the boss that ended it, or none from a scene event.
  virtual void TriggerLevelPass(Player* deadpl);
  virtual void TriggerLevelFail(Player* deadpl);
  virtual void _OnMainRoleDie();
  // A lost level after the player declined to relive; the battle clock keeps running.
  void SetLevelFail();

  void AddReliveUstate(int32_t idx);
  void ApplyReliveUstate();

  // Stars 0..3 from the scene row's conditions, or the int its cond_script returns.
  int32_t _CalcBattleRemark();
  bool CheckStarAdd(int32_t star_type, int32_t num);

  void MoveToNextSection();
  void TeleportSection(int32_t nSection);
  void OnSectionMoveDone();

  void SendGuildDungeonEvent();

  // For the fight scripts.
  void PlayerSpawnUstateFly(PlayerMain* plSpawner, PlayerMain* plTarget, int32_t nUsID, float fUsDuration,
                            float fStrength, int32_t nUsStack, const std::string& sFlyRes);
  void SceneObjSpawnUstateFly(SceneObj* so, PlayerMain* pl, int32_t nUsID, float fUsDuration, float fStrength,
                              int32_t nUsStack, const std::string& sFlyRes);
  // One gold drop of num pieces at vPos.
  void SpawnDropGold(int32_t num, engine::Vector3 vPos);

  int32_t GetClearedGroupCount() const { return nClearedGroupCount; }
  void SetClearedGroupCount(int32_t n) { nClearedGroupCount = n; }

  // Characters are kept by id: they can be released between frames.
  int64_t nLastNPCId = 0;
  bool bLastSpawnerExist = false;
  ItemDropMgr mItemDropMgr;
  bool bWaitMoveForward = false;
  bool bFirstTimeForCurPVE = false;
  int32_t nClearedGroupCount = 0;
  std::vector<UstateStackNode> lstUsStack;
  int64_t nLastDeadId = 0;
  bool bTriggerLevelPassOK = false;
  int64_t nFriendId = 0;
  // The friend's character while it lives; none otherwise.
  Player* Friend() const;
  int32_t RushChalleageScore = -1;

  // The friend chosen to assist in the next PVE fight; consumed at scene completion.
  static inline std::optional<Def::Role> mCurFriend;
  // Whether the passed-level history holds the scene; assigned by the process wiring.
  static inline std::function<bool(int32_t)> fnHasPVEHistory;

 protected:
  // What every level pass does before its report and after it.
  void _EndEnemiesOnPass();
  void _BossKillAndDrops(Player* deadpl);

 private:
  void _SlowMotion(const std::vector<std::pair<float, float>>& nodes);
  void _SendLevelEnd(int32_t stars);
  int32_t _RunCondScript(const std::string& chunk);
  void _SpawnFriend();
  void _KeepLordTowerBossHP(Player* player);
  void _SpawnUstateFly(engine::Vector3 from, PlayerMain* target, const PickFlyEndParam& end, const std::string& sFlyRes);
  void _Unregister();
  bool _Registered = false;
};

// The abyss fight: a PVE fight whose enemies take their level from the fight scripts
// ("AbyssUtils.LvlCalc") as they are built; the main role's level when the script gives none.
class Battle_Abyss : public Battle_PVE {
 public:
  using Battle_PVE::Battle_PVE;
  static Battle_Abyss* Cur();
  std::string DebugOut() override { return "Battle_Abyss"; }
  void OnPlayerComplete(Player* player) override;
};

// Last, so that including any one of these headers first sees all of them.
#include "battle/Battle_Crusade.h"
#include "battle/Battle_Guild.h"
#include "battle/Battle_PVESecretRoom.h"
#include "battle/Battle_PVETeam.h"
#include "battle/Battle_WorldBoss.h"
