#pragma once
// What the Lua scripts see of the item model: an item's record identity and counts,
// read-only, and the item rules of the main role as the static table "PlayerItemUtils".
namespace lua {
class LuaState;
}

class ItemLuaBinding {
 public:
  static void DescribeClasses();
  // Describes and sets the rules' table as a global of the environment (none: describe only).
  static void Publish(lua::LuaState* ls);
};
