#pragma once
// How the unattended players leave a fight once its result has come: by the leave button of
// the result form the HUD opened, as a player taps it once the form shows it; when the fight
// opens no form in time, straight back to the town. Main thread only.
#include <cstdint>
#include <string>

enum class ResultExit { waiting, byForm, direct };

// One look per frame, `fWaited` seconds after the result. `shown` gets what the form showed
// ("the win form ..."), or why the run left without one.
ResultExit LeaveByResultForm(float fWaited, std::string& shown);

// "win" or "lose" for a fight's result status, as the battle shows it: 0, 12 and 13 lose.
const char* ResultWord(int32_t status);
