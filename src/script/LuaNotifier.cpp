/*
 * Forwards client events to the Lua functions under OPNotifier. The constructor registers the
 * object with four managers; each On... method turns its arguments into Lua values and passes them
 * to NotifyScript, which calls the function of the given name. The methods ignore the result of
 * that call, so a script cannot hold back an event through it.
 */
#include "script/LuaNotifier.h"

#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"

namespace ScriptInterface {

namespace {
// `MAIL_STATUS_INVALID`: a new mail has no previous status.
constexpr int32_t kMailStatusInvalid = 128;
}  // namespace

LuaNotifier::LuaNotifier() { Attach(); }

// The relay's order of notifiers, among those that exist so far.
void LuaNotifier::Attach() {
  EventLogMgr::Instance().AddListener(this);
  SetEventNotifier::Instance().AddListener(this);
  EventMgr::Instance().AddListener(this);
  ServerVariableMgr::Instance().AddListener(this);
}

// Joins the name to the prefix, so OnLevelChange calls "OPNotifier.OnLevelChange". Names are plain
// strings that the compiler cannot check; some differ from the C++ method, such as OnVipChange for
// OnPlayerVipInfoChange.
bool LuaNotifier::NotifyScript(const std::string& name, const lua::LuaValues& arguments) {
  return ScriptMgr::Instance().ScriptStaticCall("OPNotifier." + name, arguments);
}

void LuaNotifier::OnSetEvent(const Msg::SetEvent::Res& res) { NotifyScript("OnSetEvent", {ProtoLua::ToLua(res)}); }
void LuaNotifier::OnVariableUpdate(const Def::Variable& sv) { NotifyScript("OnVariableUpdate", {ProtoLua::ToLua(sv)}); }
void LuaNotifier::OnRequestEnterGame(const Def::Role& role) { NotifyScript("OnRequestEnterGame", {ProtoLua::ToLua(role)}); }
void LuaNotifier::OnStartReturnToLogin() { NotifyScript("OnStartReturnToLogin", {}); }

void LuaNotifier::OnLevelChange(int32_t old, int32_t cur) { NotifyScript("OnLevelChange", {old, cur}); }
// old may be null, and its number is then sent as 0: a counter of type 12 with number 3 and no old
// record arrives as (12, 0, 3).
void LuaNotifier::OnCounterUpdate(const Def::Counter* old, const Def::Counter& newCounter) {
  NotifyScript("OnCounterUpdate", {newCounter.type(), old ? old->num() : 0, newCounter.num()});
}
void LuaNotifier::OnPlayerVipInfoChange() { NotifyScript("OnVipChange", {}); }
void LuaNotifier::OnNumericChange(int32_t idx, int64_t old, int64_t cur, int32_t oper) {
  // The casts settle on one 64-bit type, since int64_t is long on some platforms and long long on
  // others.
  NotifyScript("OnNumericChange", {idx, static_cast<long long>(old), static_cast<long long>(cur), oper});
}
void LuaNotifier::OnShopUpdate(int32_t id) { NotifyScript("OnShopUpdate", {id}); }
void LuaNotifier::OnSelfRankUpdate() { NotifyScript("OnRankSelfUpdate", {}); }
void LuaNotifier::OnRankUpdate(int32_t type) { NotifyScript("OnRankUpdate", {type}); }
// A new mail goes to the same Lua function as a changed one; the script tells them apart by the
// previous status 128.
void LuaNotifier::OnMailAdd(const Def::Mail& newMail) {
  NotifyScript("OnMailUpdate", {ProtoLua::ToLua(newMail), kMailStatusInvalid});
}
void LuaNotifier::OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) {
  NotifyScript("OnMailUpdate", {ProtoLua::ToLua(mail), nOldStatus});
}
void LuaNotifier::OnEventLogUpdate(const Def::Event& evt) { NotifyScript("OnEventLog", {ProtoLua::ToLua(evt)}); }
void LuaNotifier::OnQuestChanged() { NotifyScript("OnQuestUpdate", {}); }
void LuaNotifier::OnGuildUpdate(const Def::Guild& gl, int32_t oper) {
  NotifyScript("OnGuildUpdate", {ProtoLua::ToLua(gl), oper});
}
void LuaNotifier::OnGuildDel() { NotifyScript("OnGuildDel", {}); }
void LuaNotifier::OnEventUpdate(const Def::Event& evt) { NotifyScript("OnEventUpdate", {ProtoLua::ToLua(evt)}); }
void LuaNotifier::OnRecvRole(const Def::Role& role) { NotifyScript("OnRecvRole", {ProtoLua::ToLua(role)}); }
void LuaNotifier::OnRecvRoles(const Msg::GetRoles::Res& roles) { NotifyScript("OnRecvRoles", {ProtoLua::ToLua(roles)}); }
void LuaNotifier::OnRecvRoleTip(const Def::RoleTip& roleTip) {
  NotifyScript("OnRecvRoleTip", {ProtoLua::ToLua(roleTip)});
}
void LuaNotifier::OnRivalUpdate() { NotifyScript("OnRivalUpdate", {}); }

}  // namespace ScriptInterface
