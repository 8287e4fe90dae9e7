#pragma once
// Runs the main role by its PVE AI while the player has auto battle on and leaves the
// controls alone: after 0.1 s of standing the AI takes over, and any held button of the HUD's
// panel or a pressed joystick hands control back at once. Owned by the battle HUD, stepped
// by its frame; main thread only.
#include "platform/engine/Object.h"

class UIBattle;

class UIBattlePVEAISwitcher {
 public:
  enum class eStatus { manual = 0, ai = 1 };
  static constexpr float kWaitAISeconds = 0.1f;
  static constexpr float kAIUpdateInterval = 0.05f;

  engine::Handle<UIBattle> mOwner;
  bool bOpenOnUI = false;
  bool bOpenAI = false;
  eStatus est = eStatus::manual;
  float fWaitAIEllaps = 0;

  void DoUpdate(float t);
  void ForceResetStatus();

 private:
  void SetStatus(eStatus st);
  void _Apply();
  bool _PlayerTakesOver() const;
};
