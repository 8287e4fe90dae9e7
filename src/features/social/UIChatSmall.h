#pragma once
// The compact chat strip of the hub, the team match form and the arena match form: the chat
// model's system list followed by the broadcast events' texts, an unread mark for the
// channels read in the full chat form, grow and shrink, and a tap that opens the full chat
// form on the last message's channel or joins the team it advertises. Its rows are
// UIChatSmallLine. Observes chat and events from its start to its destruction; main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Def/Event.pb.h"
#include "Def/Team.pb.h"
#include "Msg/Chat.pb.h"
#include "data/EventMgr.h"
#include "features/social/ChatMgr.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIChatSmall;

class UIChatSmallLine : public UIListItem {
 public:
  engine::Handle<UIChatSmall> mOwner;
  Msg::Chat::Res mChatMsg;
  engine::Handle<widgets::Label> txtName, txtLvl, mTxt;
  engine::Handle<widgets::Sprite> picClass, picTxtBG;
  engine::Handle<engine::GameObject> goTextPanel;
  engine::Handle<UIWidgetRepositioner> szLine;
  int32_t curListIndex = 0;
  int32_t m_ChatMessageType = 0;  // 0 text, 1 team advertisement
  std::vector<Def::Team> response;

  void ShowChat(const Msg::Chat::Res& msg, int32_t i);
  void ShowEvent(const std::string& text, int32_t i);
  static void RegisterFields(engine::ComponentTypeBuilder<UIChatSmallLine>& b) {
    b.Field("txtName", &UIChatSmallLine::txtName)
        .Field("picClass", &UIChatSmallLine::picClass)
        .Field("txtLvl", &UIChatSmallLine::txtLvl)
        .Field("goTextPanel", &UIChatSmallLine::goTextPanel)
        .Field("mTxt", &UIChatSmallLine::mTxt)
        .Field("picTxtBG", &UIChatSmallLine::picTxtBG)
        .Field("szLine", &UIChatSmallLine::szLine);
  }
};

class UIChatSmall : public engine::Component,
                    public ChatMgr::Listener,
                    public EventMgr::Listener,
                    public widgets::MessageReceiver {
 public:
  static constexpr int32_t kEVENT_SYS_POPUP = 601101;
  static constexpr int kGrownHeight = 380, kShrunkHeight = 180;

  engine::Handle<widgets::Label> txtChat;
  engine::Handle<engine::GameObject> plChat, picNotif, btnUpArrow, btnDownArrow;
  engine::Handle<widgets::Sprite> chatBg;
  engine::Handle<UIList> uilstChat;
  engine::Handle<UIWidgetRepositioner> szChat;
  engine::Handle<widgets::ScrollView> svChat;
  std::optional<Msg::Chat::Res> chat;
  bool isHaveNew = false;
  std::vector<std::string> broadCastRecordList;

  void RefreshChatNotif();
  void RefreshView();
  // Every live strip's unread mark, after the full chat form changed its own.
  static void RefreshAllChatNotif();

  void OnChatUpdate(const Msg::Chat::Res& msg) override;
  void OnEventUpdate(const Def::Event& evt) override;
  void OnClickMessageToType();
  void OnUpArrow();
  void OnDownArrow();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIChatSmall>& b) {
    b.Field("txtChat", &UIChatSmall::txtChat)
        .Field("plChat", &UIChatSmall::plChat)
        .Field("picNotif", &UIChatSmall::picNotif)
        .Field("btnUpArrow", &UIChatSmall::btnUpArrow)
        .Field("btnDownArrow", &UIChatSmall::btnDownArrow)
        .Field("chatBg", &UIChatSmall::chatBg)
        .Field("uilstChat", &UIChatSmall::uilstChat)
        .Field("szChat", &UIChatSmall::szChat)
        .Field("svChat", &UIChatSmall::svChat);
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void RefreshSmallChatList();
  void _Relayout();
  FormKit::ShownSubscriptions mLifelong;
  static inline std::vector<engine::Handle<UIChatSmall>> sLive;
};
