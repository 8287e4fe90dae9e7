#pragma once
// What the Lua scripts see of items: an item's record identity and counts, read-only; and the
// item cell (UIItemButton, with its marker kinds as subclasses): its settings, the item it
// shows, its child widgets and its operations. An item handed to a cell from Lua must be one
// Lua shares (every item the client hands to Lua is); anything else leaves the cell empty.
#include "item/Item.h"
#include "platform/lua/LuaState.h"

class ItemLuaBinding {
 public:
  static void DescribeClasses();
  // The item a Lua value holds with shared ownership, else none.
  static ItemPtr ItemOf(const lua::LuaValue& v);
  // Describes and sets the rules' table as a global of the environment (none: describe only).
  static void Publish(lua::LuaState* ls);
};
