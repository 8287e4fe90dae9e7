#pragma once
// Relays the client's notifications to the Lua functions of the global table `OPNotifier`
// ("OPNotifier.<name>"), synchronously inside the notifier's call. A missing function is
// skipped silently; a Lua error is logged by the host and the notifier goes on. Records and
// messages reach Lua as tables (ProtoLua). Created on first use, attached for the process,
// never detached; main thread only.
#include <cstdint>
#include <string>

#include "Def/Event.pb.h"
#include "Def/Guild.pb.h"
#include "Def/Mail.pb.h"
#include "Def/Role.pb.h"
#include "Def/RoleTip.pb.h"
#include "Def/Counter.pb.h"
#include "core/Singleton.h"
#include "data/ServerVariableMgr.h"
#include "data/SetEventNotifier.h"
#include "platform/lua/LuaState.h"

namespace ScriptInterface {

class LuaNotifier : public Singleton<LuaNotifier>,
                    public SetEventNotifier::Listener,
                    public ServerVariableMgr::Listener {
 public:
  LuaNotifier();

  // Calls "OPNotifier." + name with the arguments; false when the function is missing or failed.
  bool NotifyScript(const std::string& name, const lua::LuaValues& arguments);

  void OnSetEvent(const Msg::SetEvent::Res& res) override;
  void OnVariableUpdate(const Def::Variable& sv) override;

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
  void OnEventLogUpdate(const Def::Event& evt);
  void OnQuestChanged();
  void OnGuildUpdate(const Def::Guild& gl, int32_t oper);
  void OnGuildDel();
  void OnEventUpdate(const Def::Event& evt);
  void OnRecvRole(const Def::Role& role);
  void OnRecvRoleTip(const Def::RoleTip& roleTip);
  void OnRivalUpdate();
};

}  // namespace ScriptInterface
