#pragma once
// The marquee at the top of the screen: server broadcasts (system pop-up chat lines, system
// and GM pop-up events, domination wins and first bloods, the guild dungeon's start) wait in
// one first-in, first-out queue that every marquee object fills and plays from, one at a time,
// 13.5 s each. Texts come from data and are formatted tolerantly: a faulty pattern shows as
// written, never fails. A record without a text is dropped. Main thread only.
#include <deque>
#include <string>
#include <variant>

#include "Def/Event.pb.h"
#include "Msg/Chat.pb.h"
#include "data/EventMgr.h"
#include "features/social/ChatMgr.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Label.h"
#include "ui/FormKit.h"

class UISystemBroadcast : public engine::Component, public EventMgr::Listener, public ChatMgr::Listener {
 public:
  static constexpr float kShowSeconds = 13.5f;
  // A waiting broadcast; none stands for a record that is dropped when its turn comes.
  using Record = std::variant<std::monostate, Msg::Chat::Res, Def::Event>;

  // The marquee made on demand; none again once its scene is unloaded.
  static inline engine::Handle<engine::GameObject> goUI;
  engine::Handle<engine::GameObject> goPanel;
  engine::Handle<widgets::Label> txtChat;
  // The marquee that started last; none once a marquee goes.
  static inline engine::Handle<UISystemBroadcast> Instance;
  static inline std::deque<Record> _broadCastList;
  bool isplaying = false;

  // Makes the marquee under "Anchor_Center_Up" unless one made here exists; nothing without
  // the anchor.
  static void MakeSureUIExist();

  void OnChatUpdate(const Msg::Chat::Res& chat) override;
  void OnEventUpdate(const Def::Event& evt) override;

  // What a record shows; empty when it shows nothing.
  static std::string TextOf(const Record& rec);

  static void RegisterFields(engine::ComponentTypeBuilder<UISystemBroadcast>& b) {
    b.Field("goPanel", &UISystemBroadcast::goPanel).Field("txtChat", &UISystemBroadcast::txtChat);
  }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void _HidePanel();
  engine::Routine _crPlay(std::string text);
  FormKit::ShownSubscriptions mLifelong;
};
