#pragma once
// The arena fight: the role against a copy of its rival (a player's record or an arena
// robot), both played by the computer, damage balanced to a sensible number of hits, ended by
// a death or the 120-second limit; the server decides the rank change. Owned by the Client as
// its mode; main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Def/Role.pb.h"
#include "battle/Battle.h"

class Battle_Arena : public Battle {
 public:
  static constexpr int32_t RANK_ARENA = 1;
  static constexpr int32_t kDamageBalanceUstate = 103;

  using Battle::Battle;
  // The current mode when it is an arena fight, else none.
  static Battle_Arena* Cur();
  std::string DebugOut() override { return "Battle_Arena"; }

  void OnSceneComplete() override;
  void OnPlayerComplete(Player* player) override;
  void OnRecvSyncRoles(const Msg::SyncRoles::Res& res) override;
  void OnUpdate() override;
  void BattleStart() override;
  void _CreateUIBattle() override;
  void PostProcPlayerDead(Player* deadpl) override;

  // The rival's character, looked up by its role id; none before it is spawned or once gone.
  Player* plEnemy() const;
  // Sets the damage scale from both fighters' attributes and gives both the balance ustate.
  void _Rebalance();

  // The role's own entry of a rank list (its place), from the rank model; none without it.
  static inline std::function<std::optional<int32_t>(int32_t)> fnGetMyRank;
  // The server broadcasts' marquee is made to exist for the fight.
  static inline std::function<void()> fnMakeSureBroadcastUI;

  Def::Role mCurRival;
  float TOTAL_TIME = 120;
  float fBalanceDamScale = 1;
  int32_t nMyRankBeforeBattle = -1;

 protected:
  // Ends the fight on the death of a fighter of `team`: its side's NPCs fall, the slow motion.
  void _EndOnDeath(int32_t team);
  int64_t nEnemyId = 0;
  // The level end goes out once, whatever ends the fight first.
  bool bLevelEndSent = false;
};
