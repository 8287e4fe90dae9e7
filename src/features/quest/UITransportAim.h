#pragma once
// The name label shown over an escort target, with its time and progress widgets.
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

class UITransportAim : public engine::Component {
 public:
  engine::Handle<widgets::Label> txtName, txtTime;
  engine::Handle<widgets::Sprite> picProgress;

  void SetName(const std::string& sName) {
    if (widgets::Label* l = txtName.Get()) l->SetText(sName);
  }
  static void RegisterFields(engine::ComponentTypeBuilder<UITransportAim>& b) {
    b.Field("txtName", &UITransportAim::txtName).Field("txtTime", &UITransportAim::txtTime).Field("picProgress", &UITransportAim::picProgress);
  }
};
