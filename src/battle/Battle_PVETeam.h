#pragma once
// The team fights on host-led battle sync: the team dungeon (Battle_PVETeam) and the
// break-through boss fight (Battle_PVEBreakThrough). Both open the battle link, name the
// team's master as host, sync-start every character by who drives it and wait for the
// synchronised start; TeamFight holds what they share and the hooks to the team model and
// mailbox. Main thread only; owned by the Client as its mode.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Def/Mail.pb.h"
#include "Def/Team.pb.h"
#include "item/ItemContainer.h"

class Player;

// What a team fight hears of the team model.
class TeamFightListener {
 public:
  virtual ~TeamFightListener() = default;
  virtual void OnTeamUpdate(const std::vector<Def::Team>* lsttm, int32_t oper) = 0;
  virtual void OnRoleDataOK() = 0;
};

// What the break-through and world-boss fights hear of the mailbox.
class TeamFightMailListener {
 public:
  virtual ~TeamFightMailListener() = default;
  virtual void OnMailAdd(const Def::Mail& newMail) = 0;
  virtual void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) = 0;
};

// After the listeners: the fights' shared header brings in the world-boss fight, which
// listens to the mailbox, whichever of the two headers comes first.
#include "battle/Battle_PVE.h"

struct TeamFight {
  // The team model's list (null = none yet); the listeners join and leave it.
  static inline std::function<const std::vector<Def::Team>*()> fnTeamList;
  static inline std::function<void(TeamFightListener*, bool bJoin)> fnListenTeam;
  static inline std::function<void(TeamFightMailListener*, bool bJoin)> fnListenMail;
  // The current gate's ip, empty without one.
  static inline std::function<std::string()> fnGateIp;

  // Opens the battle link for the fight's scene; the scene's unique id.
  static int64_t OpenLink(Battle* b, const Msg::ChangeScene::Res* reply);
  // Closes the link unless it has been opened for another scene since.
  static void CloseLink(int64_t scene);
  // Holds the logic and names the first team's master as host.
  static void SceneComplete(Battle* b);
  // The sync start of one built character; false when the battle has no sender.
  static bool SyncStartPlayer(Battle* b, Player* player, bool bHideWaitOnNPC);
  static void TeamUpdate(Battle* b, const std::vector<Def::Team>* lsttm);
  static void ReSelectHost(Battle* b, int64_t lhost);
  // "sc=..,sb=..,rc=..,rb=..": packets and bytes sent and received; empty without a receiver.
  static std::string SyncCounters(const Battle* b);
};

class Battle_PVETeam : public Battle_PVE, public TeamFightListener {
 public:
  Battle_PVETeam(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  ~Battle_PVETeam() override;

  static Battle_PVETeam* Cur();

  // The mode's name, as every mode gives it; the link counters are SyncCounters().
  std::string DebugOut() override { return "Battle_PVETeam"; }
  std::string SyncCounters() const { return TeamFight::SyncCounters(this); }
  void OnSceneComplete() override;
  void OnPlayerComplete(Player* player) override;
  void OnRecvSyncRoles(const Msg::SyncRoles::Res& res) override;
  void Release() override;
  void OnRecvBattleSyncStart() override { BattleStart(); }
  eBattleMultiPlayerMode MultiplayerMode() const override { return eBattleMultiPlayerMode::bs; }

  void ReSelectHost(int64_t lhost) { TeamFight::ReSelectHost(this, lhost); }
  void OnTeamUpdate(const std::vector<Def::Team>* lsttm, int32_t oper) override;
  void OnRoleDataOK() override {}

 private:
  bool _Listening = false;
  int64_t lLinkScene = 0;
};

class Battle_PVEBreakThrough : public Battle_PVE, public TeamFightListener, public TeamFightMailListener {
 public:
  static constexpr int32_t MAIL_PVE_BOSS_DAMAGE_AWARD = 19017;
  static constexpr int32_t MAIL_PVE_BOSS_KILL_AWARD = 19018;

  Battle_PVEBreakThrough(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  ~Battle_PVEBreakThrough() override;

  static Battle_PVEBreakThrough* Cur();

  std::string DebugOut() override { return "Battle_PVEBreakThrough"; }
  std::string SyncCounters() const { return TeamFight::SyncCounters(this); }
  void OnSceneComplete() override;
  void OnPlayerComplete(Player* player) override;
  void OnRecvSyncRoles(const Msg::SyncRoles::Res& res) override;
  void Release() override;
  void OnUpdate() override;
  void OnRecvBattleSyncStart() override;
  eBattleMultiPlayerMode MultiplayerMode() const override { return eBattleMultiPlayerMode::bs; }
  void TriggerLevelPass(Player* deadpl) override;
  void TriggerLevelFail(Player* deadpl) override;
  void _OnMainRoleDie() override;

  void ReSelectHost(int64_t lhost) { TeamFight::ReSelectHost(this, lhost); }
  void OnTeamUpdate(const std::vector<Def::Team>* lsttm, int32_t oper) override;
  void OnRoleDataOK() override {}
  void OnMailAdd(const Def::Mail& newMail) override;
  void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) override;
  void SaveAward(const Def::Mail& newMail);

  // The tracked boss by id: characters can be released between frames.
  int64_t curBossId = 0;
  PlayerMain* curBoss() const;
  float maxBossHp = 0;
  bool isKillBoss = false;
  // Award mails already collected: an added mail that is then updated counts once.
  std::set<int64_t> setAwardMailIds;

  // The fight's award items, for the result form.
  static inline ItemContainer lstItemGain;

 private:
  void _Leave();
  bool _Listening = false;
  int64_t lLinkScene = 0;
};
