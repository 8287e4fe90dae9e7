#pragma once
// The guild war's fight against a computer opponent: an arena robot of a rank drawn from the
// battle's random table, scaled to 50-69 % of the main role, played by the PVP brain, within
// 60 s of battle time. The main role's HP left (counter 1310) and the pets it wore carry over
// from fight to fight of the war. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Def/Role.pb.h"
#include "battle/Battle.h"

class Battle_GuildWar : public Battle {
 public:
  static constexpr float TOTAL_TIME = 60.0f;
  static constexpr int32_t kRivalNameText = 1309;

  Battle_GuildWar(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  // The current mode when it is a guild-war fight, else none.
  static Battle_GuildWar* Cur();

  std::string DebugOut() override { return "Battle_GuildWar"; }
  void OnSceneComplete() override;
  void OnPlayerComplete(Player* player) override;
  void OnRecvSyncRoles(const Msg::SyncRoles::Res& res) override;
  void OnUpdate() override;
  void BattleStart() override;
  void _CreateUIBattle() override;
  void PostProcPlayerDead(Player* deadpl) override;

  // Counter 1310: the main role's HP left for the next fight; 0 means full.
  static void RecordSelfPlayerHp(int32_t nHp);
  // The rival's role attributes atk, hp and def at nPercent of the main role's (truncating).
  static void ScaleRival(Def::Role& rival, const Def::RoleAttr& self, int32_t nPercent);
  // The rival's character, looked up by its id; none before it is spawned.
  Player* Enemy() const;

  Def::Role mCurRival;
  int64_t nEnemyId = 0;
  // What the scene completion drew from the battle's table.
  int32_t nRivalRank = -1;
  int32_t nRivalPercent = 0;

  // The arena robot of an id (the robot id base plus its rank); none when it cannot be made.
  static inline std::function<std::optional<Def::Role>(int64_t id)> fnGetRoleForArena;
  // The guild war's line the player is on, and its used-pet list.
  static inline std::function<int32_t()> fnGuildWarLine;
  static inline std::function<void(int32_t nItemIdx)> fnRecordGuildWarUsePets;
  static inline std::function<void()> fnResetGuildWarPets;

 private:
  void _OnDie(int32_t nTeam);
  int32_t _Line() const { return fnGuildWarLine ? fnGuildWarLine() : 0; }
};
