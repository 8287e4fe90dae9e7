#pragma once
// Dispatch of received frames by full message name: at most one compiled handler and one
// script function per name; the compiled handler runs first, and may register or remove
// handlers, itself included. A name with neither is dropped without a log line. Failures of
// either are caught and logged here, never reaching the link. Each link owns one; main
// thread only.
#include <cstdint>
#include <cstring>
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

  // Equal names, compared a word at a time: names are short, and every frame looks its
  // name up, where the library's compare costs more than the compare itself.
  struct SameName {
    bool operator()(const std::string& a, const std::string& b) const noexcept {
      const size_t n = a.size();
      if (n != b.size()) return false;
      if (n < sizeof(uint64_t)) return a.compare(b) == 0;
      const char *p = a.data(), *q = b.data();
      for (size_t i = 0; i + sizeof(uint64_t) < n; i += sizeof(uint64_t))
        if (Word(p + i) != Word(q + i)) return false;
      return Word(p + n - sizeof(uint64_t)) == Word(q + n - sizeof(uint64_t));
    }
    static uint64_t Word(const char* p) {
      uint64_t w;
      std::memcpy(&w, p, sizeof w);
      return w;
    }
  };

  std::unordered_map<std::string, Handle, std::hash<std::string>, SameName> mapH;
  std::unordered_map<std::string, std::string, std::hash<std::string>, SameName> mapLuaH;
};
