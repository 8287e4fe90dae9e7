// The responses of the social and side features: game-master answers and gift codes.
#include "Msg/Chat.pb.h"
#include "Msg/GameMaster.pb.h"
#include "features/social/ChatMgr.h"
#include "Msg/UseCDKey.pb.h"
#include "app/ClientMsgHandler.h"
#include "core/ClientSettings.h"
#include "data/GameLang.h"
#include "net/Pack.h"
#include "script/GameMasterProc.h"
#include "ui/HUDInfo.h"

void ClientMsgHandler::_GameMasterRes(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::GameMaster::Res>();
  if (res.code() != 0) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(1071) + std::to_string(res.code()), ClientSettings::kWhite);
    return;
  }
  // An empty command is shown; its sender is still kept.
  if (res.cmd().empty()) HUDInfo::ShowErrorMsg(GameLang::GetText(1070), ClientSettings::kWhite);
  GameMasterProc::ProcGameMaster(res);
}

void ClientMsgHandler::_UseCDKey(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::UseCDKey::Res>();
  if (res.code() != 0) OnRecvErrorCode(GameLang::GetText(1085), res.code());
}

void ClientMsgHandler::_Chat(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::Chat::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode("", res.code());
    return;
  }
  ChatMgr::Instance().RecvChat(res);
}
