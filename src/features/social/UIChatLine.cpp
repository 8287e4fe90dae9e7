#include "features/social/UIChatLine.h"

#include "core/LogMgr.h"
#include "features/social/ChatMgr.h"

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
  for (const Def::Team& t : response) {
    if (fnTeamEnterBattle) fnTeamEnterBattle(t);
    else LogMgr::Log(LogMgr::LOG_FUNCTION, "chat line: no team model to join team " + std::to_string(t.id()));
  }
}
