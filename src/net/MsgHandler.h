#pragma once
// Dispatch of received frames by full message name: at most one compiled handler and one
// script function per name; the compiled handler runs first, and may register or remove
// handlers, itself included. A name with neither is dropped without a log line. Failures of
// either are caught and logged here, never reaching the link. Each link owns one; main
// thread only.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "Msg/AnyMsg.pb.h"
#include "net/NameWords.h"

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
  // name up, where the library's compare costs more than the compare itself. In the pieces
  // a received frame's name was copied in (NameWords.h).
  struct SameName {
    bool operator()(const std::string& a, const std::string& b) const noexcept {
      return a.size() == b.size() && namewords::Equal(a.data(), b.data(), a.size());
    }
  };

  // A registered handler. A dispatch counts itself on the handler it runs, so that one removed
  // or replaced meanwhile (by itself, say) lives on until the call returns, without a copy of
  // the handler per frame.
  class Slot {
   public:
    explicit Slot(Handle fn) : mNode(std::make_unique<Node>(Node{std::move(fn)})) {}
    Slot(Slot&&) noexcept = default;
    Slot& operator=(Slot&& o) noexcept {
      if (this != &o) {
        _Release();
        mNode = std::move(o.mNode);
      }
      return *this;
    }
    ~Slot() { _Release(); }
    void operator()(const Pack& pack) const;

   private:
    struct Node {
      Handle fn;
      uint32_t running = 0;
      bool orphaned = false;
    };
    // A node still running is left to its last call, which frees it.
    void _Release() {
      if (mNode && mNode->running) {
        mNode->orphaned = true;
        static_cast<void>(mNode.release());
      }
      mNode.reset();
    }
    std::unique_ptr<Node> mNode;
  };

  std::unordered_map<std::string, Slot, std::hash<std::string>, SameName> mapH;
  std::unordered_map<std::string, std::string, std::hash<std::string>, SameName> mapLuaH;

 private:
  [[gnu::noinline]] void _HandleLua(const Pack& pack);
};
