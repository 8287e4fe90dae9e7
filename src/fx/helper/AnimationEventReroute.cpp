#include "fx/helper/AnimationEventReroute.h"

namespace {
bool gAnmEventRerouting = false;  // reroutes that point at each other (or at themselves) would never end
}  // namespace

void AnimationEventReroute::OnAnmEvent(const std::string& text) {
  if (!goEvent || sFunc.empty() || gAnmEventRerouting) return;
  gAnmEventRerouting = true;
  widgets::SendMessage(goEvent.Get(), sFunc, text);
  gAnmEventRerouting = false;
}

bool AnimationEventReroute::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "OnAnmEvent") return false;
  OnAnmEvent(widgets::ArgOr<std::string>(arg, std::string()));
  return true;
}
