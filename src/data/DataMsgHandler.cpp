/*
 * Passes parsed server responses on to the configuration, variable and event receivers; a non-zero
 * code goes to the shared error path, and for configuration and variables it ends the handling
 * there.
 */
#include "data/DataMsgHandler.h"

#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "data/ServerConfigMgr.h"
#include "data/ServerVariableMgr.h"
#include "data/SetEventNotifier.h"

namespace {
void RecvError(const std::string& ctx, int32_t code) {
  if (DataMsgHandler::OnRecvErrorCode) DataMsgHandler::OnRecvErrorCode(ctx, code);
  else LogMgr::LogWarning(LogMgr::LOG_NETWORK, ctx + ":" + std::to_string(code));
}
}  // namespace

void DataMsgHandler::_GetConfig(const Msg::GetConfig::Res& res) {
  if (res.code() != 0) {
    RecvError(GameLang::GetText(1061), res.code());
    return;
  }
  if (res.list()) {
    // The receiver gets its own copy, since `res` is only borrowed for this call.
    if (OnRecvManifest) OnRecvManifest(std::make_shared<const Msg::GetConfig::Res>(res));
    return;
  }
  // Each record on its own: one that fails is logged and the others still apply.
  for (const auto& rec : res.data()) ServerConfigMgr::ApplyDelivered(rec);
}

void DataMsgHandler::_GetVariables(const Msg::GetVariables::Res& res) {
  if (res.code() != 0) {
    RecvError(GameLang::GetText(1064), res.code());
    return;
  }
  for (const auto& v : res.var()) ServerVariableMgr::Instance().AddUpdate(v);
}

void DataMsgHandler::_HandleSetEvent(const Msg::SetEvent::Res& res) {
  // The overlay goes first, so a failed event doesn't leave it up; the notifier is told of
  // failures too, after the error path.
  if (HideWaitBlock) HideWaitBlock();
  if (res.code() != 0) RecvError(std::string(), res.code());
  SetEventNotifier::Instance().NotifySetEvent(res);
}
