#include "app/GameSystem.h"
#include "app/Wiring.h"
#include "battle/Battle_Duel.h"
#include "features/social/UIAthleticsMatch.h"

// The athletics room fills and clears the duel mode's matched-duel record and writes back the
// battle-button layout the process kept.
void WireMatch() {
  UIAthleticsMatch::fnFillDuelMatch = [](const Msg::SetEvent::Res& res) { return Duel_Match::FillFromEvent(res); };
  UIAthleticsMatch::fnClearDuelMatch = [] { Duel_Match::ClearSavedValues(); };
  UIAthleticsMatch::fnOldBtnModel = [] { return GameSystem::Instance().oldModel; };
}
