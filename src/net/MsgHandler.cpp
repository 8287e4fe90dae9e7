#include "net/MsgHandler.h"

#include "core/LogMgr.h"
#include "net/Pack.h"

namespace {
MsgHandler::ScriptCall& ScriptCallHook() {
  static MsgHandler::ScriptCall call;
  return call;
}
}  // namespace

void MsgHandler::SetScriptCall(ScriptCall call) { ScriptCallHook() = std::move(call); }

void MsgHandler::RegisterHandler(const std::string& strPBName, Handle handler) {
  mapH[strPBName] = std::move(handler);
}

void MsgHandler::UnregisterHandler(const std::string& strPBName) {
  if (mapH.erase(strPBName) == 0) LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "Unable to find handler : " + strPBName);
}

void MsgHandler::RegisterLuaHandler(const std::string& strPBName, const std::string& sLuaFunc) {
  if (sLuaFunc.empty()) mapLuaH.erase(strPBName);
  else mapLuaH[strPBName] = sLuaFunc;
}

void MsgHandler::HandleMsg(const Pack& pack) {
  std::string failure;
  try {
    // A copy: the handler may register or remove handlers, itself included, while it runs.
    if (auto h = mapH.find(pack.name); h != mapH.end()) Handle(h->second)(pack);
    if (mapLuaH.empty()) return;
    auto lua = mapLuaH.find(pack.name);
    // A name nobody handles is dropped without a line: the server chooses the names, and
    // must not be able to fill the log with them.
    if (lua == mapLuaH.end() || lua->second.empty()) return;
    const std::string func = lua->second;
    const auto msg = pack.ParseContent<Msg::AnyMsg::Res>();
    if (const ScriptCall& call = ScriptCallHook()) call(func, msg);
    return;
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown failure";
  }
  LogMgr::LogError(LogMgr::LOG_FUNCTION, failure + ":" + pack.name);
}
