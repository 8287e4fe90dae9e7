#pragma once
// The guild's PVE fights (guard, boss, elite boss, dungeon, dungeon boss): the PVE fight with
// the main role's attack raised per boost step, and in guard and boss fights the boss starting
// with what the whole guild has left of its shared HP pool. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "Cfg/CounterInc.pb.h"
#include "battle/Battle_PVE.h"

class Battle_Guild : public Battle_PVE {
 public:
  static constexpr int32_t SCENE_PVE_GUILD_GUARD = 41;
  static constexpr int32_t SCENE_PVE_GUILD_BOSS_ELITE = 43;
  static constexpr int32_t SCENE_PVE_GUILD_DUNGEON = 44;
  static constexpr int32_t COUNTER_GUILD_DUNGEON_ENCOURAGE = 12721;
  static constexpr int32_t COUNTER_LEVEL_BOOST = 2006;

  Battle_Guild(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  // The current mode when it is a guild fight, else none.
  static Battle_Guild* Cur();

  std::string DebugOut() override { return "Battle_Guild"; }
  void OnPlayerComplete(Player* player) override;

  // The boss-progress counter of the running fight's scene; 0 outside the guard and boss keys.
  static int32_t GetCounterBySceneIdx();
  // The configured maximum of that counter; 0 when not configured.
  static int32_t GetBossHpMax();
  // The damage the guild has recorded on it; 0 without a guild or counter.
  static int32_t GetGuildPVEBossDamage();
  static float GetGuildPVEBossHp(float fHp);
  // Raises the character's attack by the row's percentage; none leaves it as built.
  static void SetAttr(Player* player, const Config::CounterInc::Item* cntInc);

  // Kept for the result forms; the fight does not read it.
  float fBossHp = 0;

  // The current guild's counter of a type, or the default without a guild or counter;
  // assigned by the process wiring (the guild model sits above the fights).
  static inline std::function<int32_t(int32_t, int32_t)> fnGetGuildCounterNum;
};
