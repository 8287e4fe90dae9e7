// The responses of chat and its side features: chat lines and GM echoes, game-master answers,
// voice clips and gift codes.
#include "Def/Common.pb.h"
#include "Msg/Chat.pb.h"
#include "Msg/GameMaster.pb.h"
#include "Msg/GetAudio.pb.h"
#include "Msg/UseCDKey.pb.h"
#include "app/ClientMsgHandler.h"
#include "core/ClientSettings.h"
#include "data/GameLang.h"
#include "features/social/ChatMgr.h"
#include "features/social/GMEchoMgr.h"
#include "features/social/UIChat.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "net/Pack.h"
#include "script/GameMasterProc.h"
#include "ui/HUDInfo.h"

void ClientMsgHandler::_RegisterChatHandlers() {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  auto reg = [&](const char* name, Member fn) { _Reg(*net, name, fn); };
  reg("Msg.Chat.Res", &ClientMsgHandler::_Chat);
  reg("Msg.GameMaster.Res", &ClientMsgHandler::_GameMasterRes);
  reg("Msg.GetAudio.Res", &ClientMsgHandler::_GetAudio);
  reg("Msg.UseCDKey.Res", &ClientMsgHandler::_UseCDKey);
}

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
  if (res.channel() == Def::CHAT_CHANNEL_ECHO) GMEchoMgr::Instance().OnRecvEcho(res.content(), res.src_role());
  else ChatMgr::Instance().RecvChat(res);
}

void ClientMsgHandler::_GetAudio(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::GetAudio::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1092), res.code());
    return;
  }
  // Only the town's large chat form plays a clip; otherwise the player taps the line again.
  UILobby* hub = Lobby::Cur() ? Lobby::UI() : nullptr;
  if (hub && hub->mChatBig && hub->mChatBig->gameObject()->activeInHierarchy())
    if (auto* chat = dynamic_cast<UIChat*>(hub->mChatBig.Get())) chat->OnRecvAudioData(res);
}
