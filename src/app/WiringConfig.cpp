#include "app/Wiring.h"

#include "combat/UstateConfig.h"
#include "features/economy/ShopMgr.h"
#include "features/quest/QuestConfMgr.h"
#include "script/ConfigMgrInterface.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"

// The configuration facade of the scripts: the quest base rows, and the holders of the higher
// areas that those areas describe to Lua.
void WireConfig() {
  using ScriptInterface::ConfigMgrInterface;
  // Copies of the rows: a script never keeps a row of a table that a redelivery replaces.
  ConfigMgrInterface::fnGetQuestBaseList = [](int32_t nQuestType) -> lua::LuaValue {
    lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
    if (!t.IsValid()) return {};
    int64_t n = 0;
    for (const auto& row : QuestConfMgr::Instance().GetQuestBaseList(nQuestType)) t.Set(++n, ProtoLua::ToLua(*row));
    return t;
  };
  ConfigMgrInterface::RegisterHolder("ShopMgr", [] { return lua::LuaValue::Object(&ShopMgr::Instance()); });
  ConfigMgrInterface::RegisterHolder("UstateConfigMgr", [] { return lua::LuaValue::Object(&UstateConfigMgr::Instance()); });
}
