#pragma once
// The short announcement of a feature that opened: its icon shows in the middle of the screen,
// flies to the feature's entrance button on the hub, the button appears, and the form hides
// itself. Shown by the hub with "pic" (the row's sprite), "type" (the feature id) and "dest"
// (the entrance's transform); without a destination the icon stays shown with the form.
// The template's widgets are optional; the three effects are objects activated to play.
// Owned by its object; main thread only.
#include <cstdint>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui/UIForm.h"

namespace engine {
class GameObject;
class Transform;
}
namespace widgets {
class Label;
class Sprite;
}

class UIFuncSysOpen : public UIForm {
 public:
  static constexpr float kStartSeconds = 1.0f;
  static constexpr float kFlySeconds = 0.5f;
  static constexpr float kArriveSeconds = 1.0f;

  engine::Handle<widgets::Sprite> picIcon;
  engine::Handle<widgets::Label> txtDesc;
  engine::Handle<engine::GameObject> efStart, efFly, efArrive;
  int32_t nFuncType = 0;
  // The destination's object, by handle: its transform is where the icon flies.
  engine::Handle<engine::GameObject> trDestFly;
  engine::Vector3 vOldPos{};

  static void RegisterFields(engine::ComponentTypeBuilder<UIFuncSysOpen>& b);

 protected:
  void _OnAwake() override;
  void _OnShow(const FunctionParamSet* fps) override;

 private:
  engine::Routine crFly();
};
