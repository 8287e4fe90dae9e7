/*
 * Connects the log's server report hook to the game link, turning each reported text into a
 * protobuf event for the logged-in role.
 */
#include "net/LogEventSender.h"

#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "net/NetworkManager.h"

void LogEventSender::Install(std::function<NetworkManager*()> link, std::function<int64_t()> mainRoleId) {
  // The first callback tells whether a report can be sent now, the second sends it. Each holds its
  // own copies of the lookups, so they outlive this call.
  LogMgr::SetServerReportHook([link, mainRoleId] { return link() != nullptr && mainRoleId() != 0; },
                              [link, mainRoleId](const std::string& text) {
                                NetworkManager* net = link();
                                const int64_t role = mainRoleId();
                                // Checked again here, since link and role are looked up afresh at
                                // each call.
                                if (!net || role == 0) return;
                                net->SendPack("Msg.LogEvent.Req", Build(text, role, GameTime::CurServerTime()));
                              });
}

Msg::LogEvent::Req LogEventSender::Build(const std::string& text, int64_t roleId, int32_t stamp) {
  Msg::LogEvent::Req req;
  Def::Event* evt = req.mutable_evt();
  evt->set_id(0);
  evt->set_role_a(roleId);
  evt->set_event(EVENT_CLIENT_ERROR_ROLESYNC);
  evt->set_arg_a(0);
  evt->set_arg_str(text);
  evt->set_stamp(stamp);
  evt->set_log(true);
  return req;
}
