#pragma once
// Flying icons: each SpawnPic clones picDup and flies the copy from this widget to trFlyDest
// over fDuration seconds of game time, along, scaled and faded by its curves (the template's;
// none by default). An arrived icon sends sEvent to goEvent with this component and is
// destroyed, at most one per frame. No code of the client feeds it: templates and scripts do.
// Main thread.
#include <deque>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/KeyframeCurve.h"

namespace widgets {
class Sprite;
}

class UIItemIconFly : public engine::Component, public widgets::MessageReceiver {
 public:
  struct FlyNode {
    engine::Handle<widgets::Sprite> icon;
    float time = 0;
  };

  engine::Handle<widgets::Sprite> picDup;
  engine::Handle<engine::GameObject> trFlyDest;
  float fDuration = 1;
  engine::Handle<engine::GameObject> goEvent;
  std::string sEvent;
  KeyframeCurve cvPos;
  KeyframeCurve cvScale;
  KeyframeCurve cvAlpha;
  std::deque<FlyNode> qNodes;

  void SpawnPic();
  int GetFlyingCount() const { return static_cast<int>(qNodes.size()); }

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIItemIconFly>& b);

 protected:
  void Awake() override;
  void Update() override;
};
