#pragma once
// What Lua sees of the item area's table holders (item base, experience, field limits,
// fusion, combine, equipment attributes, costumes, reward groups, card atlases): each lookup
// answers with a copy of its row, so a script never keeps a row of a replaced table.
// Described once per process; main thread.
#include <vector>

#include "item/ItemDef.h"
#include "platform/lua/LuaState.h"

class ItemConfLuaBinding {
 public:
  static void DescribeClasses();
  // Item changes as Lua reads them: an array of {idx, num} tables; nil without a Lua state.
  static lua::LuaValue PairsToLua(const std::vector<ItemIdxNumPair>& pairs);
};
