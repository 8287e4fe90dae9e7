/*
 * Publishes the table holders to Lua as read-only properties and sends requests for single tables.
 * Describe first has the holders' classes described, then adds one property per holder, whose
 * getter returns a pointer to the singleton when a script reads it. RegisterHolder adds further
 * properties to the same class afterwards.
 */
#include "script/ConfigMgrInterface.h"

#include "Msg/GetConfig.pb.h"
#include "core/LogMgr.h"
#include "data/ActivityConf.h"
#include "data/AnyConfMgr.h"
#include "data/CheckInConf.h"
#include "data/CounterConf.h"
#include "data/GachaConf.h"
#include "data/HavestGoldConf.h"
#include "data/LocalMessageConf.h"
#include "data/NPCDialogConf.h"
#include "data/ResCodeConf.h"
#include "net/NetworkManager.h"
#include "platform/lua/LuaClass.h"
#include "script/DataConfLuaBinding.h"

namespace ScriptInterface {

bool ConfigMgrInterface::SendGetConfig(int32_t type) {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) {
    LogMgr::LogWarning(LogMgr::LOG_LUA, "SendGetConfig " + std::to_string(type) + ": no game link");
    return false;
  }
  Msg::GetConfig::Req req;
  req.set_type(type);
  net->SendPack("Msg.GetConfig.Req", req);
  // True means the request was handed to the link, not that the table has arrived.
  return true;
}

void ConfigMgrInterface::RegisterHolder(const std::string& name, std::function<lua::LuaValue()> get) {
  // The class has to be described with its own members before another is added, whichever area
  // calls first.
  Describe();
  lua::Class<ConfigMgrInterface>("ScriptInterface.ConfigMgrInterface").StaticReadOnly(name, std::move(get));
}

const lua::ClassInfo& ConfigMgrInterface::Describe() {
  // Nothing run in this initialiser may come back to Describe, RegisterHolder included:
  // re-entering the initialisation of a static local is undefined behaviour.
  static const bool described = [] {
    DataConfLuaBinding::DescribeClasses();
    // Property and class names may differ: CheckInConfMgr returns the CheckInConf object,
    // described to Lua as "CheckInConf".
    lua::Class<ConfigMgrInterface>("ScriptInterface.ConfigMgrInterface")
        .StaticReadOnly("ActivityConf", [] { return &ActivityConf::Instance(); })
        .StaticReadOnly("CheckInConfMgr", [] { return &CheckInConf::Instance(); })
        .StaticReadOnly("GachaConf", [] { return &GachaConf::Instance(); })
        .StaticReadOnly("HavestGoldConf", [] { return &HavestGoldConf::Instance(); })
        .StaticReadOnly("CounterConfMgr", [] { return &CounterConf::Instance(); })
        .StaticReadOnly("AnyConfMgr", [] { return &AnyConfMgr::Instance(); })
        .StaticReadOnly("ResCodeMgr", [] { return &ResCodeConf::Instance(); })
        .StaticReadOnly("LocalMessageConf", [] { return &LocalMessageConf::Instance(); })
        .StaticReadOnly("NPCDialogConf", [] { return &NPCDialogConf::Instance(); })
        .Static("SendGetConfig", [](int32_t type) { return SendGetConfig(type); })
        .Static("GetQuestBaseList", [](int32_t type) { return GetQuestBaseList(type); });
    return true;
  }();
  (void)described;
  return lua::ClassInfoOf<ConfigMgrInterface>();
}

}  // namespace ScriptInterface
