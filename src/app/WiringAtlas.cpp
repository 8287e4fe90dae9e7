#include "app/Wiring.h"

#include "battle/ArenaRival.h"
#include "battle/Battle_Dragon.h"
#include "features/quest/WorldBossMgr.h"
#include "features/stages/DungeonMgr.h"
#include "features/standings/UIHeroHall.h"
#include "platform/lua/LuaClass.h"
#include "script/GameModule.h"

// The card atlas fights' manager as the scripts reach it; the dragon fight reads its rival's
// damage from the world boss ranking; the hero hall hands its buff and hero to that fight.
void WireAtlas() {
  DungeonMgr::DescribeClass();
  ScriptInterface::GameModule::fnDungeonMgr = [] { return lua::LuaValue::Object(&DungeonMgr::Instance()); };
  Battle_Dragon::fnGetWorldBossRankVal = [](int64_t roleId) -> std::optional<int64_t> {
    std::optional<Def::Rank> r = WorldBossMgr::getSelfRankByRoleId(roleId);
    if (!r) return std::nullopt;
    return int64_t{r->cur_val()};
  };
  UIHeroHallSelectBuff::fnSetDragonUstate = [](int32_t id) { Battle_Dragon::nUstateId = id; };
  UIHeroHallSelectBuff::fnSetArenaRival = [](const Def::Role& role) { ArenaRival::mCurRival = role; };
}
