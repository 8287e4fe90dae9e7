#pragma once
// The short animated label the battle HUD plays over the player's character for notable
// hits (counter, knocked flying, stun and others), at most one every fShowIntervalMin
// seconds. Part of the HUD's object; the HUD asks for a type after each hit it shows.
// Main thread only.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

namespace widgets {
class Animator;
class Camera;
}  // namespace widgets

class UIBattleSelfActTip : public engine::Component {
 public:
  static constexpr int32_t TIP_TYPE_DODGE = 1;
  static constexpr int32_t TIP_TYPE_DODGEP = 2;
  static constexpr int32_t TIP_TYPE_COUNTER = 3;
  static constexpr int32_t TIP_TYPE_HITFLY = 4;
  static constexpr int32_t TIP_TYPE_BKBATI = 5;
  static constexpr int32_t TIP_TYPE_STUN = 6;

  engine::Handle<widgets::Animator> antTipDodge;
  engine::Handle<widgets::Animator> antTipDodgePerf;
  engine::Handle<widgets::Animator> antTipCounter;
  engine::Handle<widgets::Animator> antTipHitFly;
  engine::Handle<widgets::Animator> antTipBkBati;
  engine::Handle<widgets::Animator> antTipStun;
  float fShowIntervalMin = 0.2f;
  engine::Handle<widgets::Camera> mCam;
  float fLastTipEllaps = 999;

  void ShowTip(int32_t nType);
  void Step(float dt) { fLastTipEllaps += dt; }

  // Tips shown per type (index 1 to 6) since the HUD came up, for the fight's closing line.
  int nShown[7] = {0, 0, 0, 0, 0, 0, 0};

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleSelfActTip>& b);

 protected:
  void Awake() override;
  void Update() override;

 private:
  widgets::Animator* _Tip(int32_t nType) const;
};
