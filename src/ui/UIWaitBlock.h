#pragma once
// The modal wait overlay: shown with a text while a request is under way, hidden on
// request after ClientSettings::fWaitBlockDelay seconds of game time (the next frame at
// the default 0), and hiding itself 5 s of game time after the last ShowUI so that a lost
// answer never locks the screen. No nesting count: one HideUI ends any number of shows.
// The overlay object ("Prefab/GUI/UIWaitBlock", named "UIWaitBlock") is created on first
// use under the scene object "Anchor_Center_Up" and lives with its scene. The engine layer
// has no renderers, so the effect's render queue is carried, not applied. Main thread.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace widgets {
class Label;
}

class UIWaitBlock : public engine::Component {
 public:
  static constexpr float kSelfHideSeconds = 5;

  engine::Handle<widgets::Label> txtMsg;
  float fRot1Speed = 0;
  float fRot2Speed = 0;
  engine::Handle<engine::GameObject> goEffect;
  int nRenderQueue = 3200;
  float fShowEllaps = 0;

  // The overlay of the current scene; up while set and active in the hierarchy.
  static inline engine::Handle<engine::GameObject> goUI;

  static void ShowUI(std::string_view msg);
  static void HideUI();

  static void RegisterFields(engine::ComponentTypeBuilder<UIWaitBlock>& b);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine crHide();
};
