#include "features/social/ChatMgr.h"

#include "Msg/Chat.pb.h"
#include "Msg/GameMaster.pb.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "data/WordFilterMgr.h"
#include "net/NetworkManager.h"
#include "ui/HUDInfo.h"

void ChatMgr::SendChat(const std::string& sMsg, int32_t ch) {
  NetworkManager* net = NetworkManager::Cur();
  if (sMsg.rfind("//", 0) == 0) {
    if (fnRunLocalScript) fnRunLocalScript(sMsg.substr(2));
    else LogMgr::Log(LogMgr::LOG_FUNCTION, "local chat command: " + sMsg);
    return;
  }
  if (sMsg.rfind('/', 0) == 0) {
    Msg::GameMaster::Req req;
    req.set_cmd(sMsg.substr(1));
    req.set_type(1);
    if (net) net->SendPack("Msg.GameMaster.Req", req);
    return;
  }
  if (WordFilterMgr::Instance().IsFilted(sMsg)) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(340));
    return;
  }
  Msg::Chat::Req req;
  req.set_channel(ch);
  req.set_content(sMsg);
  if (net) net->SendPack("Msg.Chat.Req", req);
}

void ChatMgr::RecvChat(const Msg::Chat::Res& cm) {
  LogMgr::Log(LogMgr::LOG_FUNCTION, "chat on channel " + std::to_string(cm.channel()) + " from " + cm.src_role().name());
}
