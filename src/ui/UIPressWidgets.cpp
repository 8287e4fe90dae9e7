/*
 * Turns press messages into delayed, repeated or renamed events. ReceiveMessage hands the press
 * state to OnPress; in the two timed widgets that restarts fTime, and Update adds frame time while
 * the press lasts and sends the event once the delay is exceeded. UIPresser keeps no state and
 * sends straight from OnPress.
 */
#include "ui/UIPressWidgets.h"

#include "platform/engine/Engine.h"
#include "script/ScriptObject.h"
#include "ui/UILuaBinding.h"
#include "ui/UILuaNode.h"

void UIPressHold::OnPress(bool bPress) {
  fTime = 0;
  bPressing = bPress;
  // A press shorter than fDelay never set bInvoked, so it sends neither event. The flag is cleared
  // only after this test.
  if (!bPress && bInvoked) _Report(sEndEvent);
  bInvoked = false;
}

void UIPressHold::Update() {
  if (!bPressing || bInvoked) return;
  fTime += engine().time().deltaTime;
  if (fTime > fDelay) {
    // Set before the report, so a release handled inside that call still finds the hold marked and
    // sends its end event.
    bInvoked = true;
    _Report(sEvent);
  }
}

void UIPressHold::_Report(const std::string& name) {
  // An empty sEvent silences the end event too.
  if (sEvent.empty() || name.empty()) return;
  // The game object and the Lua node are independent targets: if both are set, both get the event,
  // the game object first.
  if (engine::GameObject* go = goEvent.Get()) widgets::SendMessage(go, name, static_cast<engine::Component*>(this));
  UILuaNode* n = mNodeEvent.Get();
  if (n && n->mScrObj) n->mScrObj->CallMember(name, {UILuaBinding::AnyComponent(this)});
}

bool UIPressHold::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != widgets::kOnPress) return false;
  OnPress(widgets::ArgOr<bool>(arg, false));
  return true;
}

void UIPressHold::OnDestroy() { UILuaBinding::Forget(this); }

void UIPressHold::RegisterFields(engine::ComponentTypeBuilder<UIPressHold>& b) {
  b.Field("fDelay", &UIPressHold::fDelay)
      .Field("goEvent", &UIPressHold::goEvent)
      .Field("mNodeEvent", &UIPressHold::mNodeEvent)
      .Field("sEvent", &UIPressHold::sEvent)
      .Field("sEndEvent", &UIPressHold::sEndEvent);
}

void UIPresser::OnPress(bool bPress) {
  engine::GameObject* go = goEvent.Get();
  if (!go) return;
  const std::string& name = bPress ? sPressEvent : sReleaseEvent;
  if (!name.empty()) widgets::SendMessage(go, name);
}

bool UIPresser::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != widgets::kOnPress) return false;
  OnPress(widgets::ArgOr<bool>(arg, false));
  return true;
}

void UIPresser::RegisterFields(engine::ComponentTypeBuilder<UIPresser>& b) {
  b.Field("goEvent", &UIPresser::goEvent)
      .Field("sPressEvent", &UIPresser::sPressEvent)
      .Field("sReleaseEvent", &UIPresser::sReleaseEvent);
}

void UIPetItemLongPress::OnPress(bool bPress) {
  // Only the timer restarts here; the shortened delay goes back to fDelay through OnRelease, on
  // its own message or on enabling.
  fTime = 0;
  bPressing = bPress;
}

void UIPetItemLongPress::Update() {
  if (!bPressing) return;
  fTime += engine().time().deltaTime;
  if (fTime <= deltaDelay) return;
  // Subtracting keeps the excess: with a delay of 0.5, an fTime of 0.52 leaves 0.02 toward the
  // next event.
  fTime -= deltaDelay;
  if (engine::GameObject* go = goEvent.Get(); go && !sEvent.empty())
    widgets::SendMessage(go, sEvent, static_cast<engine::Component*>(this));
  // From 0.5 the waits run 0.5, 0.45, 0.4 and so on; a delay at or below 0.1 becomes 0.1.
  deltaDelay = deltaDelay > 0.1f ? deltaDelay - 0.05f : 0.1f;
}

bool UIPetItemLongPress::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == widgets::kOnPress) {
    OnPress(widgets::ArgOr<bool>(arg, false));
    return true;
  }
  if (name == "OnRelease") {
    OnRelease();
    return true;
  }
  return false;
}

void UIPetItemLongPress::RegisterFields(engine::ComponentTypeBuilder<UIPetItemLongPress>& b) {
  b.Field("fDelay", &UIPetItemLongPress::fDelay).Field("goEvent", &UIPetItemLongPress::goEvent).Field("sEvent", &UIPetItemLongPress::sEvent);
}
