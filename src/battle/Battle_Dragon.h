#pragma once
// The dragon challenge of the world-boss hall: offline, against a computer-played copy of a
// top role of the world-boss ranking, with the chosen buff on the main role; the rival's
// attack is the main role's, its defence the world boss's, its HP drawn from its boss damage.
// The rival's death wins; the 120 s limit reports a loss. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Def/Role.pb.h"
#include "battle/Battle.h"

class Battle_Dragon : public Battle {
 public:
  static constexpr float TIME_LIMIT = 120.0f;

  Battle_Dragon(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  // The current mode when it is a dragon fight, else none.
  static Battle_Dragon* Cur();

  std::string DebugOut() override { return "Battle_Dragon"; }
  void OnSceneComplete() override;
  void OnPlayerComplete(Player* player) override;
  void OnRecvSyncRoles(const Msg::SyncRoles::Res& res) override;
  void OnUpdate() override;
  void BattleStart() override;
  void _CreateUIBattle() override;
  void PostProcPlayerDead(Player* deadpl) override;

  // The rival's character, looked up by its id; none before it is spawned.
  Player* Enemy() const;

  Def::Role mCurRival;
  int64_t nEnemyId = 0;
  // The buff the hall's form chose (8201, 8202 or 8203); 0 for none.
  static inline int32_t nUstateId = 0;

  // The rival record the hall chose (the arena rival holder's); none: no rival.
  static inline std::function<const Def::Role*()> fnGetArenaRival;
  // The world boss's defence at a boss level; 0 when unknown.
  static inline std::function<int32_t(int32_t nLevel)> fnGetWorldBossDefense;
  // A role's damage value in the world-boss ranking; none without a ranking record.
  static inline std::function<std::optional<int64_t>(int64_t roleId)> fnGetWorldBossRankVal;

  // The rival's HP from its ranking value and the divisor variable: (value / divisor) * 120,
  // divisor 120 when 0 or out of range, 100000 when that is not above 0.
  static int32_t RivalHP(int64_t nRankVal, int64_t nDivisor);

 private:
  void _ReleasePetItem(Def::Role& role);
  void _PlayerAddBuff();
};
