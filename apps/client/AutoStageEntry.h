#pragma once
// The unattended run's way into a PVE stage and its sweep, as a player takes them: on the shown
// stage form it taps the stage's button on the page (the first open one when the stage is not
// there), presses the detail's start and, when the too-hard warning comes, its fight button; a
// sweep opens the stage form on the passed stage and presses the sweep panel's sweep-once.
// Main thread only.
#include <cstdint>

class AutoStageEntry {
 public:
  // The stage asked for through the shown stage form, or 0 when the form shows no open stage.
  static int32_t EnterThroughForm(int32_t preferred);
  // Opens the stage form on `stage` and sweeps it once from the detail's sweep panel; false when
  // the panel is not offered (a stage of fewer than three stars, or the feature locked).
  static bool SweepThroughForm(int32_t stage);
  // When the mate invitation shows, picks its first friend and presses go (the fight then waits
  // for the friend's record), or goes alone when it lists none; false when it is not shown.
  static bool TakeMateAlong();
  // Closes the stage form when it is shown.
  static void CloseForm();
  // The stars the role holds on `stage`; 0 while it is not passed.
  static int32_t StarsOf(int32_t stage);
};
