#pragma once
// The arrows at the left and right screen edges that show where the enemies are when every
// one of them is off screen on that side. Part of the battle HUD's object, stepped by the
// HUD's per-frame step; it reads the enemies' over-head boards for their place on screen and
// refreshes every UPDATE_INTERVAL seconds. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class UIBattleBoarderEnemyIndicator : public engine::Component {
 public:
  static constexpr float UPDATE_INTERVAL = 0.2f;

  engine::Handle<engine::GameObject> goLeft;
  engine::Handle<engine::GameObject> goRight;
  float fUpdateEllaps = 999;

  void OnUpdate();
  void OnUpdate(float dt);

  // Refreshes that showed an arrow, per side, for the fight's closing line.
  int nLeftShown = 0, nRightShown = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleBoarderEnemyIndicator>& b);

 protected:
  void Awake() override;
};
