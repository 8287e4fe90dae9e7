/*
 * Lets Lua send protobuf messages by type name over the game link and name the Lua functions that
 * handle incoming ones. A script's table is matched to a compiled message type, converted by
 * ProtoLua and passed to the current NetworkManager. Sending reports trouble by returning false,
 * while registering a refused path throws.
 */
#include "script/NetworkScriptInterface.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "core/LogMgr.h"
#include "net/NetworkManager.h"
#include "platform/lua/LuaClass.h"
#include "platform/lua/LuaSandbox.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"

namespace ScriptInterface {

// True means the message was handed to the link, not that the server received it. A nil message or
// a missing link gives false without a log line; a wrong name or table is logged.
bool NetworkScriptInterface::SendPack(std::string_view sName, const lua::LuaValue& message) {
  if (message.IsNil()) return false;
  const std::string name(sName);
  if (!message.IsTable()) {
    LogMgr::LogError(LogMgr::LOG_LUA, "SendPack " + name + ": the message is no table");
    return false;
  }
  namespace gp = google::protobuf;
  // Needs the full protobuf name, such as "Msg.SetEvent.Req", of a type compiled into the program.
  const gp::Descriptor* d = gp::DescriptorPool::generated_pool()->FindMessageTypeByName(name);
  const gp::Message* proto = d ? gp::MessageFactory::generated_factory()->GetPrototype(d) : nullptr;
  if (!proto) {
    LogMgr::LogError(LogMgr::LOG_LUA, "SendPack: no message " + name);
    return false;
  }
  // The prototype belongs to protobuf's factory and must not be filled in; New() makes an instance
  // this function owns.
  std::unique_ptr<gp::Message> msg(proto->New());
  try {
    ProtoLua::FromLua(message.ToTable(), *msg);
  } catch (const ProtoLuaError& e) {
    LogMgr::LogError(LogMgr::LOG_LUA, "SendPack " + name + ": " + e.what());
    return false;
  }
  // Looked up after the conversion, so a malformed table is logged even while there is no link.
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return false;
  net->SendPack(name, *msg);
  return true;
}

void NetworkScriptInterface::RegisterLuaHandler(const std::string& sName, const std::string& sLuaFunc) {
  // The path is called at every message of the name: one that leads out of the game's own
  // tables is refused now, once.
  lua::LuaState* ls = ScriptMgr::Instance().env();
  // An empty path skips this check and is passed on as it is. Without a Lua state a path cannot be
  // resolved, so it is refused.
  if (!sLuaFunc.empty() && (!ls || lua::LuaSandbox::Resolve(*ls, sLuaFunc) == lua::LuaSandbox::Found::refused))
    throw std::invalid_argument("RegisterLuaHandler " + sName + ": '" + sLuaFunc.substr(0, 256) +
                                "' is not a function of the game; refused");
  // Without a link the registration is dropped, not kept for a later one.
  if (NetworkManager* net = NetworkManager::Cur()) net->eventHandler().RegisterLuaHandler(sName, sLuaFunc);
}

const lua::ClassInfo& NetworkScriptInterface::Describe() {
  static const bool described = [] {
    // The game link as Lua holds it: its state and the same send as the facade's.
    lua::Class<NetworkManager>("NetworkManager")
        .Method("IsConnected", [](NetworkManager& n) { return n.IsConnected(); })
        .Method("SendPack", [](NetworkManager&, std::string_view name, lua::LuaValue msg) { return SendPack(name, msg); });
    // Instance asks for the current link at each read.
    lua::Class<NetworkScriptInterface>("ScriptInterface.NetworkScriptInterface")
        .StaticReadOnly("Instance", [] { return lua::LuaValue::Object(NetworkManager::Cur()); })
        .Static("SendPack", [](std::string_view name, lua::LuaValue msg) { return SendPack(name, msg); })
        .Static("OnRecvErrorCode", [](std::string sMsg, int32_t nCode) { OnRecvErrorCode(sMsg, nCode); })
        .Static("RegisterLuaHandler", [](std::string sName, std::string sLuaFunc) { RegisterLuaHandler(sName, sLuaFunc); });
    return true;
  }();
  (void)described;
  return lua::ClassInfoOf<NetworkScriptInterface>();
}

}  // namespace ScriptInterface
