#include "script/ScriptObject.h"

#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "platform/lua/LuaClass.h"
#include "platform/lua/LuaSandbox.h"
#include "script/ScriptMgr.h"

namespace {
// Class names come with data (AI rows, scene logic, templates): the constructor is found in the
// game's own tables and runs under a data run's limits.
constexpr lua::SandboxEnv kConstructEnv{"constructor"};
}  // namespace

ScriptObject::ScriptObject(std::string_view sConstructFunc) { _Construct(sConstructFunc, {}); }

ScriptObject::ScriptObject(std::string_view sConstructFunc, const lua::LuaValues& arParam) {
  _Construct(sConstructFunc, arParam);
}

void ScriptObject::_Construct(std::string_view sConstructFunc, const lua::LuaValues& arParam) {
  if (sConstructFunc.empty()) return;  // no class named: no object, and nothing to refuse
  lua::LuaValue ret;
  ScriptMgr::Instance().ScriptDataCall(kConstructEnv, sConstructFunc, arParam, &ret);
  if (!ret.IsTable()) return;
  tbInst = ret.ToTable();
  tbMeta = tbInst.Get("mt").ToTable();
}

std::optional<lua::LuaValues> ScriptObject::_Call(std::string_view sName, const lua::LuaValues& arParam) {
  if (!tbMeta.IsValid()) return std::nullopt;
  lua::LuaFunction f;
  if (auto it = mapFunc.find(sName); it != mapFunc.end()) {
    f = it->second;
  } else {
    // Member names may come with data (delayed calls, event subscriptions): only a function
    // written in Lua answers, never a library's or a binding's.
    f = tbMeta.Get(sName).ToFunction();
    if (!f.IsValid() || !f.IsLua()) return std::nullopt;
    mapFunc.emplace(std::string(sName), f);
  }
  lua::LuaValues args;
  args.reserve(arParam.size() + 1);
  args.emplace_back(tbInst);
  args.insert(args.end(), arParam.begin(), arParam.end());
  lua::CallResult r = f.Call(args);
  if (!r.ok) throw ScriptError(r.error);
  return std::move(r.values);
}

std::optional<lua::LuaValues> ScriptObject::CallMember(std::string_view sName, const lua::LuaValues& arParam) {
  if (!bCatchException) return _Call(sName, arParam);
  try {
    return _Call(sName, arParam);
  } catch (const std::exception& ex) {
    LogMgr::LogException(ex);
  } catch (...) {
    LogMgr::LogException(std::current_exception());
  }
  return lua::LuaValues{};
}

void ScriptObject::CallMemberAndReturn(std::string_view sName, const lua::LuaValues& arParam,
                                       std::optional<lua::LuaValues>& ret) {
  ret.reset();
  if (!bCatchException) {
    ret = _Call(sName, arParam);
    return;
  }
  try {
    ret = _Call(sName, arParam);
  } catch (const std::exception& ex) {
    ret.reset();
    LogMgr::LogException(ex);
  } catch (...) {
    ret.reset();
    LogMgr::LogException(std::current_exception());
  }
}

void ScriptObject::SetMember(std::string_view sName, const lua::LuaValue& value) {
  if (tbInst.IsValid()) tbInst.Set(sName, value);
}

void ScriptObject::Release() {
  mapFunc.clear();
  tbInst = {};
  tbMeta = {};
}

ScriptRun::~ScriptRun() {
  // Lua may still hold this handle (passed to a logic constructor): it reads as gone.
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) ls->ForgetObject(this);
}

bool ScriptRun::ContructAsBattleLogic(std::string_view name, const FunctionParamSet& fps) {
  sName = std::string(name);
  _Construct(sName + ".new", {lua::LuaValue::Object(this), lua::LuaValue::Object(std::make_shared<FunctionParamSet>(fps))});
  return tbInst.IsValid();
}

void ScriptRun::DelayCall(float fDelay, std::string_view sCall, lua::LuaValue param) {
  auto dc = std::make_shared<DelayCallScript>();
  dc->fDelay = fDelay;
  dc->sCall = std::string(sCall);
  dc->param = std::move(param);
  qDelayCall.push_back(std::move(dc));
}

void ScriptRun::CancelDelayCall(std::string_view sCall) {
  std::erase_if(qDelayCall, [&](const std::shared_ptr<DelayCallScript>& dc) { return dc->sCall == sCall; });
}

bool ScriptRun::IsDoingDelayCall(std::string_view sCall) const {
  if (sCall.empty()) return !qDelayCall.empty();
  for (auto& dc : qDelayCall)
    if (dc->sCall == sCall) return true;
  return false;
}

void ScriptRun::_UpdateDelayCall(float t) {
  // The length is read afresh at each step: calls queued by a member call are visited too.
  for (size_t i = 0; i < qDelayCall.size(); ++i) {
    std::shared_ptr<DelayCallScript> dc = qDelayCall[i];
    if (dc->nStatus == DCALL_WAIT) {
      dc->fDelay -= t;
      if (dc->fDelay <= 0) {
        CallMember(dc->sCall, {dc->param});
        dc->nStatus = DCALL_CALLED;
      }
    } else if (dc->nStatus == DCALL_NEW) {
      dc->nStatus = DCALL_WAIT;
    }
  }
  for (size_t i = qDelayCall.size(); i-- > 0;)
    if (qDelayCall[i]->nStatus == DCALL_CALLED) qDelayCall.erase(qDelayCall.begin() + static_cast<ptrdiff_t>(i));
}
