#pragma once
// Handles on Lua objects. A ScriptObject is made by calling a Lua constructor by dotted
// path ("<Class>.new"), found as a data path is (LuaSandbox::Call: the game's own tables only)
// and run under a data run's limits, since the class name may come with data; it keeps the
// instance table and the instance's class table (field "mt"), and calls members of the class
// table by name with the instance first (a member that is no Lua function is none). ScriptRun
// adds delayed member calls counted down by the owner's Update, and construction as a scene
// or battle logic. Owners call Release when they drop a handle. Main thread.
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/LuaState.h"

class FunctionParamSet;

// A failed member call, raised only when bCatchException is off.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptObject {
 public:
  ScriptObject() = default;
  explicit ScriptObject(std::string_view sConstructFunc);
  ScriptObject(std::string_view sConstructFunc, const lua::LuaValues& arParam);
  virtual ~ScriptObject() = default;

  // All results; none without a class table or such a member; empty after a caught failure.
  std::optional<lua::LuaValues> CallMember(std::string_view sName, const lua::LuaValues& arParam);
  // As CallMember; `ret` stays none after a caught failure.
  void CallMemberAndReturn(std::string_view sName, const lua::LuaValues& arParam, std::optional<lua::LuaValues>& ret);
  void SetMember(std::string_view sName, const lua::LuaValue& value);
  const lua::LuaTable& GetTable() const { return tbInst; }
  const lua::LuaTable& GetMetaTable() const { return tbMeta; }
  void Release();

  bool bCatchException = true;

 protected:
  void _Construct(std::string_view sConstructFunc, const lua::LuaValues& arParam);

  lua::LuaTable tbInst;
  lua::LuaTable tbMeta;
  std::map<std::string, lua::LuaFunction, std::less<>> mapFunc;

 private:
  // Throws ScriptError for a Lua error; none when there is nothing to call.
  std::optional<lua::LuaValues> _Call(std::string_view sName, const lua::LuaValues& arParam);
};

class ScriptRun : public ScriptObject {
 public:
  static constexpr int DCALL_NEW = 0;
  static constexpr int DCALL_WAIT = 1;
  static constexpr int DCALL_CALLED = 2;

  struct DelayCallScript {
    float fDelay = 0;
    std::string sCall;
    lua::LuaValue param;
    int nStatus = DCALL_NEW;
  };

  ScriptRun() = default;
  explicit ScriptRun(std::string_view sNewFunc) : ScriptObject(sNewFunc) {}
  ScriptRun(std::string_view sNewFunc, const lua::LuaValues& arParam) : ScriptObject(sNewFunc, arParam) {}
  ~ScriptRun() override;

  // Constructs with "<name>.new"(this handle, a copy of the parameter set); true when an
  // instance was made.
  bool ContructAsBattleLogic(std::string_view name, const FunctionParamSet& fps);
  void DelayCall(float fDelay, std::string_view sCall, lua::LuaValue param);
  void CancelDelayCall(std::string_view sCall);
  void CancelAllDelayCall() { qDelayCall.clear(); }
  // With an empty name: whether any call is queued.
  bool IsDoingDelayCall(std::string_view sCall) const;
  void Update(float t) { _UpdateDelayCall(t); }

  std::string sName;
  // Shared entries, so that a member call may change the list while the walk holds one.
  std::vector<std::shared_ptr<DelayCallScript>> qDelayCall;

 protected:
  void _UpdateDelayCall(float t);
};
