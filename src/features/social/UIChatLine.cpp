#include "features/social/UIChatLine.h"

#include "features/social/TeamMgr.h"

#include "Msg/GetAudio.pb.h"
#include "core/GameAudio.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "features/social/ChatMgr.h"
#include "net/NetworkManager.h"
#include "ui/HUDInfo.h"

std::vector<Def::Team> UIChatLine::ParseTeams(const std::string& pb_buff) {
  Def::TeamContainer c;
  if (!c.ParseFromString(pb_buff)) {
    LogMgr::LogWarning(LogMgr::LOG_NETWORK, "chat line: the advertised team list does not parse; no team is offered");
    return {};
  }
  c.DiscardUnknownFields();
  return {c.item().begin(), c.item().end()};
}

void UIChatLine::ShowChat(const Msg::Chat::Res& msg) {
  mChatMsg = msg;
  response.clear();
  if (msg.audio_id() != 0) {
    m_ChatMessageType = AUDIO;
    return;
  }
  response = ParseTeams(msg.pb_buff());
  m_ChatMessageType = ChatMgr::IsTeamAdvert(msg) ? TEAM_ADVERT : TEXT;
}

void UIChatLine::OnClick() {
  if (m_ChatMessageType != TEAM_ADVERT) return;
  for (const Def::Team& t : response) TeamMgr::Instance().TeamEnterBattle(t);
}

void UIChatLine::OnClickAudio() {
  if (mChatMsg.audio_id() == 0) return;
  if (!GameAudio::Instance().bSoundEffOn) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(349));
    return;
  }
  Msg::GetAudio::Req req;
  req.set_audio_id(mChatMsg.audio_id());
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.GetAudio.Req", req);
}
