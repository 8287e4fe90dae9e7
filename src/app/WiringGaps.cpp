// The reach of a few lower-area hooks that stand on their own: the fight scripts' rank lists.
#include "app/Wiring.h"
#include "battle/BattleLuaBinding.h"
#include "features/quest/RankListMgr.h"
#include "platform/lua/LuaClass.h"

void WireGaps() {
  BattleLuaBinding::fnRankListMgr = [] { return lua::LuaValue::Object(&RankListMgr::Instance()); };
}
