/*
 * Describes ChargeMgr and GameServerMgr to Lua, once per process, as methods on an instance. It
 * sets no global, so a script must first be handed the manager object.
 */
#include "login/LoginManagersLua.h"

#include "login/ChargeMgr.h"
#include "login/GameServerMgr.h"
#include "platform/lua/LuaClass.h"

void LoginManagersLua::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  lua::Class<ChargeMgr>("ChargeMgr")
      .Method("RequestCharge", [](ChargeMgr& m, int32_t idx) { m.RequestCharge(idx); })
      .Method("GetCallBackInfo", [](ChargeMgr& m, int32_t idx) { return m.GetCallBackInfo(idx); });
  lua::Class<GameServerMgr>("GameServerMgr")
      .Method("APIHost", [](GameServerMgr& m) { return m.APIHost(); })
      .Method("SelGate", [](GameServerMgr& m, int32_t id) { m.SelGate(id); });
}
