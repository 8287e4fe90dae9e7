#include "script/ConfigMgrInterface.h"

#include <memory>
#include <vector>

#include "Msg/GetConfig.pb.h"
#include "core/LogMgr.h"
#include "data/ActivityConf.h"
#include "data/CheckInConf.h"
#include "data/GachaConf.h"
#include "data/HavestGoldConf.h"
#include "net/NetworkManager.h"
#include "platform/lua/LuaClass.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"

namespace ScriptInterface {

namespace {

using lua::LuaValue;

template <class Row>
LuaValue ConfRowToLua(const std::shared_ptr<const Row>& row) {
  return row ? ProtoLua::ToLua(*row) : LuaValue();
}

LuaValue ConfRowsToLua(const std::vector<CheckInConf::RowPtr>& rows) {
  lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
  if (!t.IsValid()) return {};
  for (size_t i = 0; i < rows.size(); ++i) t.Set(int64_t(i + 1), ProtoLua::ToLua(*rows[i]));
  return t;
}

void DescribeConfHolders() {
  lua::Class<ActivityConf>("ActivityConf")
      .ReadOnly("data_complete", [](ActivityConf& c) { return c.data_complete(); })
      .Method("GetActivityBaseCount", [](ActivityConf& c) { return c.GetActivityBaseCount(); })
      .Method("GetActivityBaseByIdx", [](ActivityConf& c, int32_t n) { return ConfRowToLua(c.GetActivityBaseByIdx(n)); })
      .Method("FindActivityBase", [](ActivityConf& c, int32_t idx) { return ConfRowToLua(c.FindActivityBase(idx)); });
  lua::Class<CheckInConf>("CheckInConf")
      .ReadOnly("data_complete", [](CheckInConf& c) { return c.data_complete(); })
      .Method("GetListInGroup", [](CheckInConf& c, int32_t group) { return ConfRowsToLua(c.GetListInGroup(group)); })
      .Method("GetConf", [](CheckInConf& c, int32_t group, int32_t day, int32_t type) {
        return ConfRowToLua(c.GetConf(group, day, type));
      })
      .Method("GetMaxDayForGroup", [](CheckInConf& c, int32_t group) { return c.GetMaxDayForGroup(group); });
  lua::Class<GachaConf>("GachaConf")
      .ReadOnly("data_complete", [](GachaConf& c) { return c.data_complete(); })
      .Method("GetGachaConfByType", [](GachaConf& c, int32_t tp) { return ConfRowToLua(c.GetGachaConfByType(tp)); });
  lua::Class<HavestGoldConf>("HavestGoldConf")
      .ReadOnly("data_complete", [](HavestGoldConf& c) { return c.data_complete(); })
      .Method("GetConf", [](HavestGoldConf& c, int32_t times) {
        const auto* row = c.GetConf(times);
        return row ? ProtoLua::ToLua(*row) : LuaValue();
      });
}

}  // namespace

bool ConfigMgrInterface::SendGetConfig(int32_t type) {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) {
    LogMgr::LogWarning(LogMgr::LOG_LUA, "SendGetConfig " + std::to_string(type) + ": no game link");
    return false;
  }
  Msg::GetConfig::Req req;
  req.set_type(type);
  net->SendPack("Msg.GetConfig.Req", req);
  return true;
}

void ConfigMgrInterface::RegisterHolder(const std::string& name, std::function<lua::LuaValue()> get) {
  Describe();
  lua::Class<ConfigMgrInterface>("ScriptInterface.ConfigMgrInterface").StaticReadOnly(name, std::move(get));
}

const lua::ClassInfo& ConfigMgrInterface::Describe() {
  static const bool described = [] {
    DescribeConfHolders();
    lua::Class<ConfigMgrInterface>("ScriptInterface.ConfigMgrInterface")
        .StaticReadOnly("ActivityConf", [] { return &ActivityConf::Instance(); })
        .StaticReadOnly("CheckInConf", [] { return &CheckInConf::Instance(); })
        .StaticReadOnly("GachaConf", [] { return &GachaConf::Instance(); })
        .StaticReadOnly("HavestGoldConf", [] { return &HavestGoldConf::Instance(); })
        .Static("SendGetConfig", [](int32_t type) { return SendGetConfig(type); })
        .Static("GetQuestBaseList", [](int32_t type) { return GetQuestBaseList(type); });
    return true;
  }();
  (void)described;
  return lua::ClassInfoOf<ConfigMgrInterface>();
}

}  // namespace ScriptInterface
