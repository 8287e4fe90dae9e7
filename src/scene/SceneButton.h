#pragma once
// A clickable object of a town scene: its press animation ("Down", "Up", "Idle") and the
// name of the Lua member that a click runs (sEvent). The town mode resolves presses and
// releases and calls these; each does nothing without an animator. Template type
// "SceneButton"; owned by its object; main thread.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"

class SceneButton : public engine::Component {
 public:
  std::string sEvent;
  engine::Handle<widgets::Animator> antBtn;
  // For scripts; nothing in the client reads or sets them.
  std::function<void(SceneButton*, const std::string&)> cbEvent;
  engine::Handle<engine::Component> mCol;
  bool bPressed() const { return mPressed; }
  void SetbPressed(bool b) { mPressed = b; }

  void OnPressDown() { _Play("Down", 0); }
  void OnPressUp() { _Play("Up", 0); }
  void ResetPressToUp() { _Play("Idle", 0); }

  static void RegisterFields(engine::ComponentTypeBuilder<SceneButton>& b) {
    b.Field("sEvent", &SceneButton::sEvent).Field("antBtn", &SceneButton::antBtn);
  }

 protected:
  // Rests on the end of "Up" until pressed.
  void Awake() override { _Play("Up", 1); }

 private:
  void _Play(const char* state, float normalizedTime) {
    if (widgets::Animator* a = antBtn.Get()) a->Play(state, 0, normalizedTime);
  }
  bool mPressed = false;
};
