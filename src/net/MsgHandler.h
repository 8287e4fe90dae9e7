#pragma once
// Dispatch of received frames by full message name: at most one compiled handler and one
// script function per name; the compiled handler runs first, and may register or remove
// handlers, itself included. A name with neither is dropped without a log line. Failures of
// either are caught and logged here, never reaching the link. Each link owns one; main
// thread only.
#include <functional>
#include <string>
#include <unordered_map>

#include "Msg/AnyMsg.pb.h"

class Pack;

class MsgHandler {
 public:
  using Handle = std::function<void(const Pack&)>;
  // Calls a script function by its dotted path with the one field-less message; installed by
  // the script layer. Empty: script handlers are parsed for but not called.
  using ScriptCall = std::function<void(const std::string& sLuaFunc, const Msg::AnyMsg::Res& msg)>;

  void RegisterHandler(const std::string& strPBName, Handle handler);
  void UnregisterHandler(const std::string& strPBName);
  // An empty path removes the name's script function.
  void RegisterLuaHandler(const std::string& strPBName, const std::string& sLuaFunc);
  void HandleMsg(const Pack& pack);

  static void SetScriptCall(ScriptCall call);

  std::unordered_map<std::string, Handle> mapH;
  std::unordered_map<std::string, std::string> mapLuaH;
};
