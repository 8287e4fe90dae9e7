#include "net/MsgHandler.h"

#include "core/LogMgr.h"
#include "net/Pack.h"

namespace {
MsgHandler::ScriptCall& ScriptCallHook() {
  static MsgHandler::ScriptCall call;
  return call;
}
// Kept out of the dispatch: a frame that goes well builds no text.
void LogFailure(const std::string& failure, const Pack& pack) {
  LogMgr::LogError(LogMgr::LOG_FUNCTION, failure + ":" + pack.name);
}
}  // namespace

void MsgHandler::SetScriptCall(ScriptCall call) { ScriptCallHook() = std::move(call); }

// Inline: called only by the dispatch below, where a call of its own costs as much as it does.
inline void MsgHandler::Slot::operator()(const Pack& pack) const {
  Node* node = mNode.get();
  ++node->running;
  struct Done {
    Node* node;
    ~Done() {
      if (--node->running == 0 && node->orphaned) std::unique_ptr<Node> last(node);
    }
  } done{node};
  node->fn(pack);
}

void MsgHandler::RegisterHandler(const std::string& strPBName, Handle handler) {
  mapH.insert_or_assign(strPBName, Slot(std::move(handler)));
}

void MsgHandler::UnregisterHandler(const std::string& strPBName) {
  if (mapH.erase(strPBName) == 0) LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "Unable to find handler : " + strPBName);
}

void MsgHandler::RegisterLuaHandler(const std::string& strPBName, const std::string& sLuaFunc) {
  if (sLuaFunc.empty()) mapLuaH.erase(strPBName);
  else mapLuaH[strPBName] = sLuaFunc;
}

// Starts a cache line, like the rest of a frame read's path: its speed moved by a tenth with
// whatever code came before it in the program.
[[gnu::aligned(64)]] void MsgHandler::HandleMsg(const Pack& pack) {
  try {
    // The handler may register or remove handlers, itself included, while it runs.
    if (auto h = mapH.find(pack.name); h != mapH.end()) h->second(pack);
    if (!mapLuaH.empty()) _HandleLua(pack);
  } catch (const std::exception& e) {
    LogFailure(e.what(), pack);
  } catch (...) {
    LogFailure("unknown failure", pack);
  }
}

// Out of the dispatch: most frames have no script function, and this path's text copy would
// make every dispatch keep more registers.
void MsgHandler::_HandleLua(const Pack& pack) {
  auto lua = mapLuaH.find(pack.name);
  // A name nobody handles is dropped without a line: the server chooses the names, and
  // must not be able to fill the log with them.
  if (lua == mapLuaH.end() || lua->second.empty()) return;
  const std::string func = lua->second;
  const auto msg = pack.ParseContent<Msg::AnyMsg::Res>();
  if (const ScriptCall& call = ScriptCallHook()) call(func, msg);
}
