#pragma once
// The plain equipment form: a form with nothing of its own beyond its base.
#include "platform/engine/ComponentRegistry.h"
#include "ui/UIForm.h"

class UIEquip : public UIForm {
 public:
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquip>& b) { b.Field("lstTag", &UIForm::lstTag); }
};
