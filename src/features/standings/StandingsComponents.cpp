/*
 * Hands the registry one entry per component type, each under a string that repeats the class
 * name. The entries cover whole forms as well as the smaller row and tip types, and no call uses
 * the result of another.
 */
#include "features/standings/StandingsComponents.h"

#include "features/standings/UIBattleActPush.h"
#include "features/standings/UIBattleResultDomanation.h"
#include "features/standings/UIBattleResultWorldBoss.h"
#include "features/standings/UIGuildDungeonRank.h"
#include "features/standings/UIHeroHall.h"
#include "features/standings/UILobbyFight.h"
#include "features/standings/UIRulingBattleRank.h"
#include "features/standings/UIWorldBossDamage.h"

void RegisterStandingsComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UIWorldBossDamage>("UIWorldBossDamage");
  reg.RegisterWithFields<UIHeroHall>("UIHeroHall");
  reg.RegisterWithFields<UIHeroHallRole>("UIHeroHallRole");
  reg.RegisterWithFields<UIHeroHallSelectBuff>("UIHeroHallSelectBuff");
  reg.RegisterWithFields<UIWorldBossDamageInfo>("UIWorldBossDamageInfo");
  reg.RegisterWithFields<UIBattleResultWorldBoss>("UIBattleResultWorldBoss");
  reg.RegisterWithFields<UIBattleResultDomanation>("UIBattleResultDomanation");
  reg.RegisterWithFields<UIRulingBattleRank>("UIRulingBattleRank");
  reg.RegisterWithFields<UIRulingBattleRankTip>("UIRulingBattleRankTip");
  // This row type serves two panels: the guild-dungeon rank panel also fetches it from its list
  // entries with GetComponent, and skips an entry that lacks it.
  reg.RegisterWithFields<UIRulingBattleRankInfo>("UIRulingBattleRankInfo");
  reg.RegisterWithFields<UIRulingBattleAnnounceInfo>("UIRulingBattleAnnounceInfo");
  reg.RegisterWithFields<UIGuildDungeonRank>("UIGuildDungeonRank");  // the guild-dungeon lobby's rank panel
  reg.RegisterWithFields<UIBattleActPush>("UIBattleActPush");  // the hub's activity advertisements
  reg.RegisterWithFields<UILobbyFight>("UILobbyFight");  // the hub's fight panel ("UIExperience")
}
