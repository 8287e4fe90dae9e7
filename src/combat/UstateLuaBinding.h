#pragma once
// What the fight scripts see of ustates: the running ustate (the argument of its script
// functions), a character's ustate manager (PlayerMain.mUstateMgr), the configuration store
// and its records, by their own names. Described once per process before any ustate reaches
// a script; publishes the store's static table to an environment. Main thread.
namespace lua {
class LuaState;
}

class UstateLuaBinding {
 public:
  static void DescribeClasses();
  // Sets the global "UstateConfigMgr" of an environment.
  static void Publish(lua::LuaState* ls);
};
