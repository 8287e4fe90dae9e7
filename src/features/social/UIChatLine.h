#pragma once
// One row of the chat form. Stand-in until the chat form lands: only what a row of a team
// advertisement or a voice message keeps and does. ShowChat reads the teams of the message's
// pb_buff (another player's bytes: a damaged list leaves none, with a warning); OnClick, the
// user's tap, asks to join each of them; nothing is joined on arrival. OnClickAudio fetches a
// voice message's clip while sound effects are on (text 349 otherwise). Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "Def/Team.pb.h"
#include "Msg/Chat.pb.h"

class UIChatLine {
 public:
  enum eChatMessageType { TEXT = 0, TEAM_ADVERT = 1, AUDIO = 2 };

  Msg::Chat::Res mChatMsg;
  int32_t m_ChatMessageType = TEXT;
  std::vector<Def::Team> response;

  void ShowChat(const Msg::Chat::Res& msg);
  void OnClick();
  void OnClickAudio();
  // The teams a pb_buff lists; none when it is empty or does not parse.
  static std::vector<Def::Team> ParseTeams(const std::string& pb_buff);
};
