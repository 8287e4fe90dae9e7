/*
 * Describes the channel SDK classes to Lua and publishes PlatformInterface as a static table. The
 * entries are thin forwarders that hold no state, so a script call runs the same code as a C++
 * call. Describing happens once, while publishing is repeated for the current environment on each
 * call of Publish.
 */
#include "login/LoginLuaBinding.h"

#include <string>

#include "login/PlatformInterface.h"
#include "platform/lua/LuaClass.h"
#include "script/ScriptMgr.h"

namespace {

void DescribeClasses() {
  // A plain flag, set before the work starts, keeps later calls from describing the classes again.
  // It has no locking, so it relies on the main thread.
  static bool done = false;
  if (done) return;
  done = true;
  using P = PlatformInterface;
  lua::Class<PlatformComp>("PlatformComp")
      .Method("GetPlatformName", &PlatformComp::GetPlatformName)
      .Method("GetVersionName", &PlatformComp::GetVersionName)
      .Method("IsLoggedIn", &PlatformComp::IsLoggedIn);
  // The lambdas fix the argument types that a script passes and drop whatever the wrapped
  // operations return, except in the getters. mPlat is read through a function, so scripts see its
  // present value and cannot assign it.
  lua::Class<P>("PlatformInterface")
      .StaticProperty("bInited", &P::bInited)
      .StaticReadOnly("mPlat", [] { return P::mPlat; })
      .Static("InitPlatformObject", [] { P::InitPlatformObject(); })
      .Static("PlatformName", [] { return P::PlatformName(); })
      .Static("OSName", [] { return P::OSName(); })
      .Static("PackageName", [] { return P::PackageName(); })
      .Static("VersionName", [] { return P::VersionName(); })
      .Static("OnInitOK", [](std::string p) { P::OnInitOK(p); })
      .Static("OnInitFail", [](std::string p) { P::OnInitFail(p); })
      .Static("DoLogin", [](std::string p) { P::DoLogin(p); })
      .Static("CheckHotUpdate", [] { P::CheckHotUpdate(); })
      .Static("SetRoleData",
              [](std::string sType, std::string roleid, std::string rolename, int32_t level, int32_t serverid,
                 std::string servername, int32_t balance, int32_t vip, std::string guild) {
                // Arguments are matched by position, so scripts must keep this order of nine.
                P::SetRoleData(sType, roleid, rolename, level, serverid, servername, balance, vip, guild);
              })
      .Static("DoQueryAccount", [] { P::DoQueryAccount(); })
      .Static("DoConsume",
              [](std::string name, int32_t price, int32_t count, std::string info, std::string url) {
                P::DoConsume(name, price, count, info, url);
              })
      .Static("DoLogout", [] { P::DoLogout(); })
      .Static("DoShowUserCenter", [] { P::DoShowUserCenter(); })
      .Static("IsLoggedIn", [] { return P::IsLoggedIn(); })
      .Static("OnExitGame", [] { P::OnExitGame(); })
      .Static("OnCheckServerCallBack", [](std::string a) { P::OnCheckServerCallBack(a); })
      .Static("OnPlatformLoginSucc", [](std::string id, std::string json) { P::OnPlatformLoginSucc(id, json); })
      .Static("OnLogin", [](std::string id, std::string json) { P::OnLogin(id, json); })
      .Static("OnLogout", [](std::string json) { P::OnLogout(json); })
      .Static("OnConsumeSucc", [](std::string m) { P::OnConsumeSucc(m); })
      .Static("OnConsumeFail", [](std::string m) { P::OnConsumeFail(m); })
      .Static("SendInfoToCheckServer",
              [](std::string user, std::string token, std::string code) { P::SendInfoToCheckServer(user, token, code); })
      .Static("OutputMsg", [](std::string m) { P::OutputMsg(m); });
}

}  // namespace

void LoginLuaBinding::Publish() {
  DescribeClasses();
  // Without an environment nothing is published, though the descriptions stay done. Publish then
  // has to be called again once the environment exists.
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) ls->PublishClass(lua::ClassInfoOf<PlatformInterface>());
}
