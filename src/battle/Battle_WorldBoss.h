#pragma once
// The world-boss fight: a PVE fight whose boss HP is shared by the whole server (mirrored from
// a server variable once a second) and whose main role's damage is reported once a second;
// other players appear as computer-driven copies that revive by themselves, and the award
// mail ends the fight. Main thread only; owned by the Client as its mode.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Def/Mail.pb.h"
#include "battle/Battle_PVE.h"
#include "battle/Battle_PVETeam.h"

class Player;

class Battle_WorldBoss : public Battle_PVE, public TeamFightMailListener {
 public:
  static constexpr int32_t VARIABLE_WORLD_BOSS_HP = 805000;
  static constexpr int32_t VARIABLE_WORLD_BOSS_LEVEL = 805001;
  static constexpr int32_t EVENT_SCENE_ATTACK = 300303;
  static constexpr int32_t MAIL_WORLD_BOSS_AWARD = 19014;
  static constexpr int32_t MAIL_WORLD_BOSS_AWARD_OLD = 10008;
  static constexpr int32_t COUNTER_WORLD_BOSS_DAM = 9006;

  // A revive count-down of another player's copy.
  struct PlayerRebornCD {
    int64_t id = 0;
    float cd = 0;
  };

  Battle_WorldBoss(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  ~Battle_WorldBoss() override;

  static Battle_WorldBoss* Cur();

  std::string DebugOut() override { return "Battle_WorldBoss"; }
  void OnPlayerComplete(Player* player) override;
  void OnRecvSyncRoles(const Msg::SyncRoles::Res& res) override;
  void Release() override;
  void OnUpdate() override;
  void TriggerLevelPass(Player* deadpl) override;
  void _OnMainRoleDie() override;
  void OnMailAdd(const Def::Mail& newMail) override;
  void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) override;

  // Asks the server for the roles again, after the shown-players cap changed.
  void OnReSyncRole();
  void ShowAward(const Def::Mail& newMail);
  void UpdatePlayerReborn(float fDeltaTime);

  float curTime = 0;
  float lastDamage = 0;
  int32_t myDam = 0;
  // One entry per copy that is down, from the first frame it is seen down until it revives.
  std::vector<PlayerRebornCD> lstRebornCD;
  int32_t _mailGold = 0;
  // Award mails already counted: a mail seen as added and then as updated counts once.
  std::set<int64_t> setAwardMailIds;

  // Server second at which the player last left a category-51 fight through the HUD's exit.
  static inline int32_t lastExitTime = 0;
  // The boss's maximum HP for a level, 0 without a row; assigned by the process wiring.
  static inline std::function<int64_t(int32_t)> fnGetHpByLvl;

 protected:
  void ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) override;

 private:
  // The main role's total damage dealt so far; 0 without its record.
  static float _MainRoleDamage();
  static int64_t _LevelMaxHp();
  void _Leave();
  bool _Listening = false;
};
