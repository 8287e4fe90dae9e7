// The responses about the role's progress: server variables, event logs and event results.
#include "Def/Common.pb.h"
#include "Msg/GetVariables.pb.h"
#include "Msg/LogEvent.pb.h"
#include "Msg/SetEvent.pb.h"
#include "app/ClientMsgHandler.h"
#include "data/DataMsgHandler.h"
#include "data/EventLogMgr.h"
#include "data/GameLang.h"
#include "net/Pack.h"

void ClientMsgHandler::_GetVariables(const Pack& pack) {
  DataMsgHandler::_GetVariables(pack.ParseContent<Msg::GetVariables::Res>());
}

void ClientMsgHandler::_LogEvent(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::LogEvent::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1067), res.code());
    return;
  }
  if (!res.has_evt()) return;
  EventLogMgr& logs = EventLogMgr::Instance();
  logs.UpdateEventLog(&res.evt());
  if (res.evt().event() == Def::EVENT_OPER_GUILD) logs.GetGuildMember(res.evt());
}

// A failure is shown and still passed on: the listeners check the code themselves.
void ClientMsgHandler::_HandleSetEvent(const Pack& pack) {
  DataMsgHandler::_HandleSetEvent(pack.ParseContent<Msg::SetEvent::Res>());
}
