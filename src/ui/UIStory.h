#pragma once
// The story form: fades in with the animator state "Show"; DoHide plays "Hide" and
// deactivates the form 0.1 s later. Template type "UIStory". Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Animator.h"

class UIStory : public engine::Component {
 public:
  engine::Handle<widgets::Animator> antMain;

  void DoShow();
  void DoHide();

  static void RegisterFields(engine::ComponentTypeBuilder<UIStory>& b);

 private:
  engine::Routine _crHide();
};
