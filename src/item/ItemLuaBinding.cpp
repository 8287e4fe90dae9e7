#include "item/ItemLuaBinding.h"

#include "item/Item.h"
#include "platform/lua/LuaClass.h"

void ItemLuaBinding::DescribeClasses() {
  lua::Class<Item>("Item")
      .ReadOnly("id", [](Item& it) { return it.src.id(); })
      .ReadOnly("idx", [](Item& it) { return it.src.idx(); })
      .ReadOnly("lvl", [](Item& it) { return it.src.lvl(); })
      .ReadOnly("stack", [](Item& it) { return it.src.stack(); });
}
