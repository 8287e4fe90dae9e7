#pragma once
// Relays the client's notifications to the Lua functions of the global table `OPNotifier`
// ("OPNotifier.<name>"), synchronously inside the notifier's call. A missing function is
// skipped silently; a Lua error is logged by the host and the notifier goes on. Records and
// messages reach Lua as tables (ProtoLua). Created on first use (every load of the script
// sources touches it), attached for the process, never detached; main thread only.
#include <cstdint>
#include <string>

#include "Def/Event.pb.h"
#include "Def/Guild.pb.h"
#include "Def/Mail.pb.h"
#include "Def/Role.pb.h"
#include "Def/RoleTip.pb.h"
#include "Def/Counter.pb.h"
#include "Msg/GetRoles.pb.h"
#include "core/Singleton.h"
#include "data/EventLogMgr.h"
#include "data/EventMgr.h"
#include "data/ServerVariableMgr.h"
#include "data/SetEventNotifier.h"
#include "platform/lua/LuaState.h"

namespace ScriptInterface {

class LuaNotifier : public Singleton<LuaNotifier>,
                    public EventLogMgr::Listener,
                    public SetEventNotifier::Listener,
                    public EventMgr::Listener,
                    public ServerVariableMgr::Listener {
 public:
  // Attaches itself (Attach).
  LuaNotifier();
  // Attaches the relay to every notifier that exists, in the relay's order; a notifier that
  // already has it keeps it where it is, so calling it again changes nothing.
  void Attach();

  // Calls "OPNotifier." + name with the arguments; false when the function is missing or failed.
  bool NotifyScript(const std::string& name, const lua::LuaValues& arguments);

  void OnEventLogUpdate(const Def::Event& evt) override;
  void OnSetEvent(const Msg::SetEvent::Res& res) override;
  void OnEventUpdate(const Def::Event& evt) override;
  void OnVariableUpdate(const Def::Variable& sv) override;

  // The login road's own events: the player starts with a role (before the current-role
  // request goes out), and the login view starts after a return to login.
  void OnRequestEnterGame(const Def::Role& role);
  void OnStartReturnToLogin();

  // The forwards of the notifiers that attach as their classes arrive.
  void OnLevelChange(int32_t old, int32_t cur);
  // `old` is the role's previous record of the counter, or none.
  void OnCounterUpdate(const Def::Counter* old, const Def::Counter& newCounter);
  void OnPlayerVipInfoChange();
  void OnNumericChange(int32_t idx, int64_t old, int64_t cur, int32_t oper);
  void OnShopUpdate(int32_t id);
  void OnSelfRankUpdate();
  void OnRankUpdate(int32_t type);
  void OnMailAdd(const Def::Mail& newMail);
  void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus);
  void OnQuestChanged();
  void OnGuildUpdate(const Def::Guild& gl, int32_t oper);
  void OnGuildDel();
  void OnRecvRole(const Def::Role& role);
  void OnRecvRoles(const Msg::GetRoles::Res& roles);
  void OnRecvRoleTip(const Def::RoleTip& roleTip);
  void OnRivalUpdate();
};

}  // namespace ScriptInterface
