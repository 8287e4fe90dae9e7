#pragma once
// How the unattended players leave a fight once its result has come: by the leave button of
// the result form the HUD opened, as a player taps it once the form shows it; when the fight
// opens no form in time, straight back to the town. Main thread only.
#include <string>

enum class ResultExit { waiting, byForm, direct };

// One look per frame, `fWaited` seconds after the result. `shown` gets what the form showed
// ("the win form ..."), or why the run left without one.
ResultExit LeaveByResultForm(float fWaited, std::string& shown);
