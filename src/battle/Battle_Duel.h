#pragma once
// The duel of two players on two devices in lockstep: both run the same fixed logic frames
// from the same inputs, released by the battle server's frames (FrameSync), and only the host
// reports the outcome. Holds the duel's start, its end rules, a leaver's loss, the attribute
// balancing and the ruling bonuses; Duel_Match is the match the matchmaking service made.
// Owned by the Client as its mode; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Msg/SetEvent.pb.h"
#include "battle/Battle.h"
#include "battle/Battle_PVETeam.h"

class FrameSync;

// The match the matchmaking service made; filled from its success event, cleared when the
// fight starts from it or the match is dropped.
struct Duel_Match {
  static constexpr int32_t EVENT_MATCH_SUCCESS = 206102;
  static inline bool isMatch = false;
  static inline int64_t roleAId = 0;
  static inline int64_t roleBId = 0;
  static inline int64_t sceneId = 0;
  static inline std::string m_duel_ip;
  static inline int32_t m_duel_port = 0;

  static bool isContainPlayerID(int64_t playerID) { return playerID == roleAId || playerID == roleBId; }
  static void ClearSavedValues();
  // Records a successful match; false (and nothing recorded) for an error answer, another
  // event or an address that is not "<IPv4>:<port 1-65535>".
  static bool FillFromEvent(const Msg::SetEvent::Res& res);
  // "a.b.c.d:port" split strictly; none when malformed.
  static std::optional<std::pair<std::string, int32_t>> ParseAddress(const std::string& s);
};

class Battle_Duel : public Battle, public TeamFightListener {
 public:
  enum class eDuelMode : int32_t { duel = 0, ruling = 1, guildwar = 2 };
  struct UstateStackNode {
    int32_t us = 0;
    int32_t stack = 0;
  };

  static constexpr float kDuelTimeLimit = 60;
  // Real seconds without a frame from the battle server after which the link counts as lost.
  static constexpr double kStallSeconds = 10;
  static constexpr int32_t COUNTER_RULINGBATTLE_HP = 80000100;
  static constexpr int32_t COUNTER_RECORD_PLAYERSELF_HP_GUILD_WAR = 1310;
  static constexpr int32_t EVENT_PLAYER_DEATH = 101;
  static constexpr int32_t EVENT_TEAM_LEAVE = 104003;
  static constexpr int32_t CONST_DUEL_DAMBALANCE = 501112;
  static constexpr int32_t CONST_DUEL_ABILITY_CD = 501113;
  static constexpr int32_t CONST_DUEL_DAMBALANCE_MIN = 501114;
  static constexpr int32_t CONST_DUEL_DAMBALANCE_MAX = 501115;

  Battle_Duel(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  ~Battle_Duel() override;

  // The current mode when it is a duel, else none.
  static Battle_Duel* Cur();
  // 1 after a won duel-type fight, 2 after a lost one; the domination hub resets it.
  static inline int32_t isRulingSuccess = 0;

  void OnSceneComplete() override;
  void OnPlayerComplete(Player* player) override;
  void OnRecvSyncRoles(const Msg::SyncRoles::Res& res) override;
  void Release() override;
  void OnUpdate() override;
  // The mode's name, as every mode gives it; the link's counters and latency are SyncText().
  std::string DebugOut() override { return "Battle_Duel"; }
  // "sc=..,sb=..,rc=..,rb=..,lan=[av=..,-+=..,..]"; empty without a sync receiver.
  std::string SyncText() const;
  void BattleStart() override;
  void _CreateUIBattle() override;
  void OnBattleResult(const Msg::PassLevel::Res& res, const ItemContainer& lstPassGain) override;
  void PostProcPlayerDead(Player* deadpl) override;
  void OnRecvBattleSyncStart() override;
  eBattleMultiPlayerMode MultiplayerMode() const override { return eBattleMultiPlayerMode::fs; }
  void OnTeamUpdate(const std::vector<Def::Team>* lsttm, int32_t oper) override;
  void OnRoleDataOK() override {}

  void SaveCurWinHp();
  void RecordSelfPlayerHp(int32_t nHp);
  void AddReliveUstate(int32_t idx);
  void ApplyReliveUstate();

  // The lockstep step of one rendered frame of dt seconds; the logic frames it ran.
  int32_t _UpdateFrameSync(float dt);
  // The logic frames one rendered frame runs: `avail` frames released, `d` at nominal speed.
  static int32_t RunCount(int32_t avail, int32_t d, float* rate = nullptr);

  void _RebalanceAttr(PlayerMain* plself, PlayerMain* plb);
  void _RebalanceAttrDuel(PlayerMain* pla, PlayerMain* plb);
  void _RebalanceAttrDomination(PlayerMain* plself, PlayerMain* plb);
  void _RebalanceSkillCD(PlayerMain* pla, PlayerMain* plb);
  void _RulingModeStart();
  // The damage scale that brings the stronger (MIN) or weaker (MAX) side's weight to the bound.
  static float DamageScale(float a, float b, int32_t nMin, int32_t nMax);

  float fDominationAddHP1 = 0.1f;
  float fDominationAddAtk1 = 0.1f;
  float fDominationAddDef1 = 0.1f;
  float fDominationAddHP2 = 0.15f;
  float fDominationAddAtk2 = 0.15f;
  float fDominationAddDef2 = 0.15f;
  float fDominationAddHP3 = 0.3f;
  float fDominationAddAtk3 = 0.3f;
  float fDominationAddDef3 = 0.3f;
  eDuelMode mDuelMode = eDuelMode::duel;
  bool bRebanlanceDone = false;
  bool havaSendLeveEnd = false;
  // The ruling limit's counter went out once on this side (the host also ends the fight).
  bool bRulingCounterSent = false;
  std::vector<UstateStackNode> lstUsStack;
  std::unique_ptr<FrameSync> mFrameSync;
  // Told the digest's fields at each sync frame the lockstep step reaches.
  static inline std::function<void(int32_t, const BattleDigest::Fields&)> fnSyncFrameDigest;
  // The guild remembers a pet (item index) used in this guild war, and forgets them all.
  static inline std::function<void(int32_t)> fnRecordGuildWarUsePets;
  static inline std::function<void()> fnResetGuildWarPets;
  // The previous value of the button layout preference, restored with the result.
  static inline int32_t oldModel = 1;
  // Hands the player's own button model, kept while the duel forces its own, to the process.
  static inline std::function<void(int32_t)> fnKeepOldBtnModel;

 private:
  void _RepositionPlayer(PlayerMain* pl);
  void _OnSelfDie();
  void _OnEnemyDie();
  // The link brought no frame for kStallSeconds: the fight ends here (true from then on).
  bool _CheckStall();
  // Logs, once, the sync frame the fight ended at and why.
  void _LogOver(const std::string& why);
  void _CheckDuelTimeLimit();
  void _CheckRulingTimeLimit();
  void _CheckPlayerNumAndResult();
  void _ReSelectHost(int64_t lhost);
  void _ShowCountDown();
  PlayerMain* _Other() const;
  void _SlowMotion();
  bool _Listening = false;
  bool bOverLogged = false;
  bool bStalled = false;
  double dWatchSince = -1;  // real time the built scene began to wait for frames
  int64_t lLinkScene = 0;
  std::string sLastCountDown;
};
