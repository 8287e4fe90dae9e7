#pragma once
// The Lua host: the one Lua environment of the process, with the shared enumerations as
// the global table `enum`, the sources of the script bundle, the per-frame tick, and three
// ways in for compiled code: calls by dotted path (ScriptStaticCall), running a text
// (ScriptDoString) and reading a value by path (GetByPath). Lua errors never leave the
// host: they are logged on LOG_LUA and the caller gets false or an empty value.
// Single instance, main thread; created on first use, disposed by Exit, never recreated.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "data/ConfTextMgr.h"
#include "platform/lua/LuaState.h"

namespace engine {
class AssetBundle;
}
namespace lua {
struct SandboxEnv;
}

class ScriptMgr : public Singleton<ScriptMgr> {
 public:
  // The print hook: Lua print output and the binding's own error reports.
  class ScriptLogger {
   public:
    void Log(std::string_view text);
    void LogError(std::string_view text);
    void LogDebug(std::string_view text);
  };

  // Setting: load the Lua debugger module at creation. Off by default; even when on, the
  // module loads only when its library file is in the working folder, and it listens on
  // loopback only.
  static inline bool bEnableDebugger = false;
  static constexpr const char* sDebuggerModuleFile = "emmy_core.so";
  static constexpr int nDebuggerPort = 9966;

  ScriptMgr();
  ~ScriptMgr();

  lua::LuaState* env() { return mLS.get(); }
  lua::LuaTable ScriptNewTable();

  void Update();          // the per-frame tick
  void GabbageCollect();  // the collection step at scene-resource release
  void Exit();            // disposes the environment

  // Fills the script set from the bundle (previous set dropped) and runs it.
  void LoadAllTexts(const engine::AssetBundle* asb, std::string_view dir = {});
  // Runs "Game" and "GameLang" first, then the rest, then "Game.Start();". Resolved
  // dotted paths are forgotten first, so calls reach the reloaded functions.
  void _LoadTextAssets(const std::vector<TextAssetPtr>& arTA);

  // False when the source fails to compile or raises (logged), or without an environment.
  bool ScriptAddFileString(std::string_view sName, std::string_view sText);
  // Runs a chunk named "chunk"; `ret` gets its first result. False when it fails (logged).
  bool ScriptDoString(std::string_view sText, lua::LuaValue* ret = nullptr);

  // True when the function at the path was found and ran without a Lua error.
  bool ScriptStaticCall(std::string_view sPath, const lua::LuaValues& arParam);
  bool ScriptStaticCall(std::string_view sPath, const lua::LuaValues& arParam, lua::LuaValues& arRet);
  // Inline: a path among the recent ones reaches the call with no call of its own.
  bool ScriptStaticCall(std::string_view sPath, const lua::LuaValues& arParam, lua::LuaValue& ret) {
    const RecentCall* recent = _FindRecent(sPath);
    if (!recent) [[unlikely]]
      return _NotFound(ret);
    // The slot is copied before the call, which may clear the cache.
    if (lua::LuaFunction::InvokeFirst(recent->slot, arParam, ret, mCallError)) [[likely]]
      return true;
    _LogCallError();
    return false;
  }

  // A function whose path, or part of it, a document names: found and run closed off, under
  // the environment's limits (LuaSandbox::Call). False when missing, refused, failing or cut
  // (all but a missing one logged); `ret` gets the first result.
  bool ScriptDataCall(const lua::SandboxEnv& env, std::string_view sPath, const lua::LuaValues& arParam,
                      lua::LuaValue* ret = nullptr);

  // Cached lookup: a found function is kept until the sources are loaded again.
  lua::LuaFunction GetStaticFunction(std::string_view sPath);
  // Forgets every resolved path, so that the next call looks it up again (for globals changed
  // behind the host's back).
  void _ForgetFunctions();
  lua::LuaValue GetByPath(std::string_view sPath);

  // Log the text, ":" and the real time since start-up, on LOG_LUA / LOG_LUADEBUG.
  static void ScriptOutputMsg(std::string_view text);
  static void ScriptInternalMsg(std::string_view text);

  // Run after every load of the sources: touches the Lua notifier relay so that it exists.
  std::function<void()> fnTouchNotifierRelay;

  std::string sScriptResDir = "Script/";

 private:
  void _RegTypes();
  void ImportEnum(std::string_view name, const std::vector<std::pair<std::string, int64_t>>& members);
  // The cached function at the path, or null; the pointer lives until the cache is cleared.
  const lua::LuaFunction* _FindStaticFunction(std::string_view sPath) {
    const RecentCall* recent = _FindRecent(sPath);
    return recent ? recent->func : nullptr;
  }
  // The recent entry of the path, looked up and filled when missing; null when not found.
  struct RecentCall;
  const RecentCall* _FindRecent(std::string_view sPath) {
    RecentCall& recent = mRecent[(reinterpret_cast<uintptr_t>(sPath.data()) >> 3) % mRecent.size()];
    // Entries are cleared with the environment, so a hit needs no check of it.
    if (recent.func && recent.Holds(sPath)) [[likely]]
      return &recent;
    return _LookUpStaticFunction(sPath, recent) ? &recent : nullptr;
  }
  const lua::LuaFunction* _LookUpStaticFunction(std::string_view sPath, RecentCall& recent);
  [[gnu::cold, gnu::noinline]] static bool _NotFound(lua::LuaValue& ret);
  // Whether the text at `a` equals `b` (as long). Paths are short: comparing them in words here
  // costs less than the library call.
  static bool _SameText(const char* a, std::string_view b) {
    const size_t n = b.size();
    auto word = [](const char* p) {
      uint64_t w;
      std::memcpy(&w, p, sizeof w);
      return w;
    };
    if (n < sizeof(uint64_t)) return std::string_view(a, n) == b;
    for (size_t i = 0; i + sizeof(uint64_t) < n; i += sizeof(uint64_t))
      if (word(a + i) != word(b.data() + i)) return false;
    return word(a + n - sizeof(uint64_t)) == word(b.data() + n - sizeof(uint64_t));
  }
  bool _StaticCall(std::string_view sPath, const lua::LuaValues& arParam, lua::LuaValues* all);
  [[gnu::cold, gnu::noinline]] void _LogCallError();

  std::unique_ptr<lua::LuaState> mLS;
  std::map<std::string, lua::LuaFunction, std::less<>> mapFunc;
  // Recent lookups, by the address of the path text (a call site passes the same text each
  // time); a hit still compares the text. Entries point into mapFunc and go with it. An entry
  // fills one cache line and holds a short path's text itself, so a hit reads that line alone;
  // a longer path is compared with the map's key.
  struct alignas(64) RecentCall {
    static constexpr size_t kShort = 32;
    const lua::LuaFunction* func = nullptr;
    lua::LuaFunction::Slot slot;
    uint32_t size = 0;
    union {
      char text[kShort];  // a path of up to kShort characters
      const char* key;    // a longer one: the map key's text
    };
    bool Holds(std::string_view sPath) const {
      if (sPath.size() != size) return false;
      return _SameText(size <= kShort ? text : key, sPath);
    }
    void Set(std::string_view sKey, const lua::LuaFunction* f) {
      func = f;
      slot = f->GetSlot();
      size = static_cast<uint32_t>(sKey.size());
      if (size <= kShort) std::memcpy(text, sKey.data(), size);
      else key = sKey.data();
    }
  };
  static_assert(sizeof(RecentCall) == 64);
  std::array<RecentCall, 8> mRecent{};
  std::string mCallError;  // the last failed call's text, its storage reused
  ScriptLogger mLogger;
};
