#pragma once
// The steps the one-rival fights (dragon, guild war, escort robbery, arena) share: placing a side at
// its entrance, the rival's computer play and HUD panel with the start count-down, the result
// slow motion and the event sends. Free functions over the battle given; main thread only.
#include <cstdint>

#include "Msg/SyncRoles.pb.h"

class Battle;
class Player;

namespace RivalFightSteps {

// Loads the PVP HUD "UIBattlePVP" under the GUI camera once.
void CreatePVPHUD(Battle& b);
// Placed at the logic root's "Entrance" (self, team 1) or "Entrance2" (rival, team 2, facing
// left); a missing child keeps the position.
void RepositionPlayer(Battle& b, Player* pl, bool bSelf);
// The rival played by the "PVP<class>" AI at move speed 4, stepped every 0.02 s.
void StartRivalAI(Player* pl);
// The rival in the PVP HUD's rival panel, the 3 s start count-down (when bCountDown), the
// script panel hidden. Nothing without the PVP HUD.
void ShowRivalOnHUD(Battle& b, Player* pl, bool bCountDown);
// 1 s at 0.01, then 2 s at 0.3; nothing when the battle turned it off.
void ResultSlowMotion(const Battle& b);
// At the battle start: every character of the roster with an active object stands (state
// 10); with bReadyPlay its sync status, when it has one, is ready to play.
void SetEveryoneStanding(Battle& b, bool bReadyPlay);
// The public data of the roles the answer names, for the characters spawned of them.
void TakeRoles(const Msg::SyncRoles::Res& res);
// Whether pl is the main role, compared by role id.
bool IsMainRole(const Player* pl);
// The rival's character spawned of its record, the fight held until its start: its id, or 0.
int64_t SpawnRival(Battle& b, const Def::Role& rival);
// True once, in the step the fight's time reaches the limit; the fight's time stops there.
bool TimeRanOut(Battle& b, float fLimit);

}  // namespace RivalFightSteps
