#pragma once
// The hub's full-screen background: presses, releases and clicks on it become the town's
// background input at the current touch's screen point. Nothing outside the town or without a
// current touch (an event sent by code). Template type "UILobbyBG"; owned by its object.
#include "platform/engine/Component.h"
#include "platform/widgets/Message.h"

class UILobbyBG : public engine::Component, public widgets::MessageReceiver {
 public:
  void OnPress(bool bIsPressed);
  void OnClick();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
};
