#pragma once
// The HUD's combat-power counter: a rise counts up from 0 to the gain in fNumAddDuration,
// stays until fTotalDuration, then hides. A rise within fAddToSumDuration of the previous one
// adds to the shown gain and restarts the count without a second sound. On the HUD object;
// times are scaled game time. Main thread.
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace widgets {
class Animator;
class Label;
}  // namespace widgets

class UIBEGain : public engine::Component {
 public:
  // The effect spawner is an effect part, above this layer: the wiring plays the spawner on
  // the object `eff` names.
  static inline std::function<void(engine::GameObject* goEff)> fnPlayEffect;

  engine::Handle<engine::GameObject> goPl;
  engine::Handle<widgets::Label> txtMsg;
  engine::Handle<widgets::Animator> antGain;
  engine::Handle<engine::GameObject> eff;
  float fNumAddDuration = 0.6f;
  float fTotalDuration = 2;
  float fAddToSumDuration = 0.5f;
  float fLastShowEllaps = 0;
  int32_t nAddDest = 0;

  void ShowGain(int32_t nOld, int32_t nNew);

  static void RegisterFields(engine::ComponentTypeBuilder<UIBEGain>& b);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine crShowGain();
};
