#pragma once
// One row of the chat form: a text line, a team advertisement (its teams read from the
// message's pb_buff; a damaged list leaves none, with a warning) or a voice line with its
// length, or the text of a broadcast event. A tap on an advertisement asks to join its teams
// (nothing is joined on arrival), on another line opens the sender's card; a tap on the voice
// bubble fetches the clip while sound effects are on (text 349 otherwise) and shows the
// playing picture for the clip's length and a second. Owned by its list; main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Def/Team.pb.h"
#include "Msg/Chat.pb.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIChat;

// The line colours of the chat form; the form's template may replace them.
struct UIChatColors {
  engine::Color clTextWorld{0, 0, 0, 1};
  engine::Color clTextPersonal{0.7058824f, 0.3254902f, 1, 1};
  engine::Color PersonalTextColor{0.7058824f, 0.3254902f, 1, 1};
  engine::Color GuildTextColor{0, 0.9098039f, 0.043137256f, 1};
  engine::Color clTextSystem{0, 0.7f, 0, 1};
  engine::Color clTextSelf{0, 0, 0, 1};
  engine::Color clNameWorld{1, 1, 1, 1};
  engine::Color clNamePersonal{1, 0.3f, 1, 1};
  engine::Color clNameSystem{0.3f, 1, 0.3f, 1};
  engine::Color clNameSelf{0, 0, 0, 1};
};

class UIChatLine : public UIListItem, public widgets::MessageReceiver {
 public:
  enum eChatMessageType { TEXT = 0, TEAM_ADVERT = 1, AUDIO = 2 };
  static constexpr const char* kSystemName = "系统";

  engine::Handle<UIChat> mOwner;
  Msg::Chat::Res mChatMsg;
  int32_t curListIndex = 0;
  int32_t m_ChatMessageType = TEXT;
  std::vector<Def::Team> response;
  engine::Handle<widgets::Label> txtName, txtLvl, mTxt, txtAudioLen;
  engine::Handle<widgets::Sprite> picClass, picTxtBG;
  engine::Handle<engine::GameObject> goTextPanel, goAudioPanel, goNotPlaying, goPlaying;
  engine::Handle<UIWidgetRepositioner> szLine;

  void ShowChat(const Msg::Chat::Res& msg, int32_t i = 0);
  void ShowEvent(const std::string& text, int32_t i);
  void OnClick();
  void OnClickChatter();
  void OnClickAudio();
  // The teams a pb_buff lists; none when it is empty or does not parse.
  static std::vector<Def::Team> ParseTeams(const std::string& pb_buff);
  // The bubble behind a label: its printed size plus 80 by 25.
  static void FitBubble(widgets::Sprite* bg, const widgets::Label* txt);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIChatLine>& b) {
    b.Field("txtName", &UIChatLine::txtName)
        .Field("picClass", &UIChatLine::picClass)
        .Field("txtLvl", &UIChatLine::txtLvl)
        .Field("goTextPanel", &UIChatLine::goTextPanel)
        .Field("mTxt", &UIChatLine::mTxt)
        .Field("picTxtBG", &UIChatLine::picTxtBG)
        .Field("szLine", &UIChatLine::szLine)
        .Field("goAudioPanel", &UIChatLine::goAudioPanel)
        .Field("txtAudioLen", &UIChatLine::txtAudioLen)
        .Field("goNotPlaying", &UIChatLine::goNotPlaying)
        .Field("goPlaying", &UIChatLine::goPlaying);
  }

 private:
  void _ShowSender(engine::Color clName);
  void _Reposition();
};
