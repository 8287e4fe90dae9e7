// The reach of a few lower-area hooks that stand on their own: the board's guild-dungeon title
// asks the current mode's scene category, and the fight scripts' rank lists.
#include "actor/PlayerMain.h"
#include "app/Wiring.h"
#include "battle/BattleLuaBinding.h"
#include "features/quest/RankListMgr.h"
#include "mode/GameMode.h"
#include "platform/lua/LuaClass.h"

void WireGaps() {
  PlayerMain::fnCurSceneCate = []() -> int32_t {
    const GameMode* mode = GameMode::Cur();
    const Config::SceneBase::Item* row = mode ? mode->SceneConf() : nullptr;
    return row ? row->cate() : 0;
  };
  BattleLuaBinding::fnRankListMgr = [] { return lua::LuaValue::Object(&RankListMgr::Instance()); };
}
