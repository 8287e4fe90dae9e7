#pragma once
// Passes an animation event "OnAnmEvent" with its text on to another object as the message
// sFunc, when both are set; what animation events reach, messages by name reach. Main thread
// only.
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/widgets/Message.h"

class AnimationEventReroute : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<engine::GameObject> goEvent;
  std::string sFunc;

  void OnAnmEvent(const std::string& text);
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;

  static void RegisterFields(engine::ComponentTypeBuilder<AnimationEventReroute>& b) {
    b.Field("goEvent", &AnimationEventReroute::goEvent).Field("sFunc", &AnimationEventReroute::sFunc);
  }
};
