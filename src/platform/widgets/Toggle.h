#pragma once
// A two-state control (check box, tab). Namespace `widgets`; template type
// "widgets.Toggle" with "value" (stored as the starts-active flag), "group",
// "optionCanBeNone", "activeSprite" (reference to a widget), "onChangeTarget" (reference)
// and "onChangeMethod".
//
// What a caller may rely on:
// - Before its first frame a toggle has not started: Set changes value and startsActive
//   silently; at its start it takes startsActive silently.
// - Once started, a change of value shows on activeSprite (alpha 1 on, 0 off) and runs the
//   change event: code callbacks, then the binding (the method sent to the target with the
//   toggle as argument). Toggle::current() is the toggle whose change event is running; a
//   change made inside a change event runs its own event at once, with current() set to
//   that toggle, and current() is back to the outer toggle when it returns.
// - Toggles with the same non-zero group on one engine are a radio group: switching one on
//   first switches the others off (each with its event), then runs its own event; without
//   optionCanBeNone, switching the only active member off is refused.
// - "OnClick" flips the value (subject to the group rule) while the component is enabled.
#include <initializer_list>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

namespace widgets {

class Widget;

class Toggle : public engine::Component, public MessageReceiver {
 public:
  bool value() const { return mValue; }
  void SetValue(bool on) { Set(on, true); }
  void Set(bool on, bool notify);
  bool startsActive() const { return mStartsActive; }
  void SetStartsActive(bool on) { mStartsActive = on; }
  bool hasStarted() const { return mStarted; }
  int group() const { return mGroup; }
  void SetGroup(int g) { mGroup = g; }
  bool optionCanBeNone() const { return mOptionCanBeNone; }
  void SetOptionCanBeNone(bool on) { mOptionCanBeNone = on; }
  Widget* activeSprite() const { return mActiveSprite.Get(); }
  void SetActiveSprite(Widget* w);

  engine::Event<> onChange;
  void SetOnChangeBinding(engine::GameObject* target, std::string method);

  static Toggle* current();
  // The active member of a group on an engine, else null.
  static Toggle* GetActiveToggle(engine::Engine& e, int group);
  // Switches `on` on and every other member of `set` off without running any change event
  // (a form showing stored choices); null members are skipped, a null `on` changes nothing.
  static void SetSilently(std::initializer_list<Toggle*> set, Toggle* on);

  bool ReceiveMessage(std::string_view name, const MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<Toggle>& b) {
    b.Field("value", &Toggle::mStartsActive)
        .Field("group", &Toggle::mGroup)
        .Field("optionCanBeNone", &Toggle::mOptionCanBeNone)
        .Field("activeSprite", &Toggle::mActiveSprite)
        .Field("onChangeTarget", &Toggle::mOnChangeTarget)
        .Field("onChangeMethod", &Toggle::mOnChangeMethod);
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowState();
  void Notify();

  bool mValue = false;
  bool mStartsActive = false;
  bool mStarted = false;
  int mGroup = 0;
  bool mOptionCanBeNone = false;
  engine::Handle<Widget> mActiveSprite;
  engine::Handle<engine::GameObject> mOnChangeTarget;
  std::string mOnChangeMethod;
};

}  // namespace widgets
