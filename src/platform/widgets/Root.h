#pragma once
// The UI root: scales its object so that the screen is `manualHeight` units high whatever
// its pixel height (fixed-height scaling), for a Camera below it with orthographic size 1.
// Namespace `widgets`; template type "widgets.Root".
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace widgets {

class Root : public engine::Component {
 public:
  int manualHeight() const { return mManualHeight; }
  void SetManualHeight(int h);
  int activeHeight() const { return mManualHeight; }
  // UI units per screen pixel.
  float pixelSizeAdjustment() const;

  static void RegisterFields(engine::ComponentTypeBuilder<Root>& b) { b.Field("manualHeight", &Root::mManualHeight); }

 protected:
  void Awake() override { ApplyScale(); }
  void Update() override { ApplyScale(); }

 private:
  void ApplyScale();
  int mManualHeight = 640;
};

}  // namespace widgets
