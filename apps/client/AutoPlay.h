#pragma once
// What the client executable adds to the engine past the login scene: the packaged scenes of
// the town entry and the level, and the unattended player (walker, fighter, the quest taker,
// then the item step back in the town), kept across scene loads. Shared with the tests that run the client
// as `--auto` starts it.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

void RegisterPackagedScenes(engine::Engine& e);
// The unattended player's road, played from the step named `sFrom` (empty: from the first).
void AddAutoPlayer(engine::Engine& e, const std::string& sFrom = {});
// The names of the road's steps, in their order.
std::vector<std::string> RoadStepNames();
// In place of the unattended player: a scripted account that runs a Lua file in the town.
void AddScriptedAccount(engine::Engine& e, const std::string& sScript);
// The automatic play driver that logs in and picks or creates the role, then claims, follows
// the quest guide and fights `nLevelsFirst` levels; in the town after them it hands over to the
// unattended player (or, idle, leaves the role standing). Nothing in builds without the driver.
void AddPlayDriver(engine::Engine& e, int nLevelsFirst = 0);
// Whether a play driver still drives the road: the unattended player waits for it.
bool PlayDriverLive();
