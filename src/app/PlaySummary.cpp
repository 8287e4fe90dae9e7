/*
 * Copies the static counters of the managers into one PlayCounts and turns such a reading into
 * named pairs or text lines. Read fills the struct field by field; Named, operator- and Lines then
 * reach the fields only through kFields, a table of names and member pointers, so names and order
 * agree in all three. kLines cuts that table into the ranges that make up one text line each.
 * Nothing here keeps state between calls.
 */
#include "app/PlaySummary.h"

#include <iterator>

#include "actor/npc/NPCSpawner.h"
#include "actor/PlayerMaterialControl.h"
#include "app/ClientMsgHandler.h"
#include "battle/Battle.h"
#include "battle/ForceField.h"
#include "battle/SceneObj.h"
#include "battle/ShootMgr.h"
#include "combat/BattleDamage.h"
#include "combat/PlayerTriggerMgr.h"
#include "combat/UstateMgr.h"
#include "lobby/Lobby.h"
#include "mode/StoryPlayer.h"
#include "net/NetworkManager.h"
#include "scene/ActionMachine.h"
#include "scene/SceneZone.h"

namespace {
// Every count with its name; Named, subtraction and the lines walk this one list.
constexpr std::pair<std::string_view, uint64_t PlayCounts::*> kFields[] = {
    {"levels fought", &PlayCounts::nLevelsFought},
    {"levels won", &PlayCounts::nLevelsWon},
    {"levels lost", &PlayCounts::nLevelsLost},
    {"towns entered", &PlayCounts::nTownsEntered},
    {"zones entered", &PlayCounts::nZonesEntered},
    {"NPCs met", &PlayCounts::nNPCsMet},
    {"hits", &PlayCounts::nHits},
    {"projectiles fired", &PlayCounts::nShootsFired},
    {"projectile hits", &PlayCounts::nShootHits},
    {"scene objects broken", &PlayCounts::nSceneObjsBroken},
    {"ustates applied", &PlayCounts::nUstatesApplied},
    {"material changes", &PlayCounts::nMaterialChanges},
    {"force fields", &PlayCounts::nForceFields},
    {"triggers fired", &PlayCounts::nTriggersFired},
    {"cut-scenes played", &PlayCounts::nCutScenes},
    {"machine steps", &PlayCounts::nMachineSteps},
    {"requests sent", &PlayCounts::nRequestsSent},
    {"answers applied", &PlayCounts::nAnswersApplied},
    {"failure codes", &PlayCounts::nFailureCodes},
};
// Where each summary line starts and ends in kFields.
constexpr std::pair<size_t, size_t> kLines[] = {{0, 5}, {5, 10}, {10, 14}, {14, 19}};
// Compares only the end of the last range with the 19 entries of kFields. That each range starts
// where the one before it ends has to be kept by hand when an entry is inserted.
static_assert(kLines[std::size(kLines) - 1].second == std::size(kFields), "every count has its line");
}  // namespace

std::vector<std::pair<std::string_view, uint64_t>> PlayCounts::Named() const {
  std::vector<std::pair<std::string_view, uint64_t>> out;
  out.reserve(std::size(kFields));
  for (const auto& [name, field] : kFields) out.emplace_back(name, this->*field);
  return out;
}

// The counts are unsigned, so the later reading must stand on the left: 7 - 4 gives 3, while 4 - 7
// would wrap to a huge number. A field without a kFields entry stays 0 in the result.
PlayCounts PlayCounts::operator-(const PlayCounts& earlier) const {
  PlayCounts d;
  for (const auto& f : kFields) d.*f.second = this->*f.second - earlier.*f.second;
  return d;
}

// A new count needs an assignment here besides its member and its kFields entry; without one it
// reads 0.
PlayCounts PlaySummary::Read() {
  PlayCounts c;
  c.nLevelsFought = Battle::nStarted;
  c.nLevelsWon = Battle::nWon;
  c.nLevelsLost = Battle::nLost;
  c.nTownsEntered = Lobby::nEntered;
  c.nZonesEntered = SceneZone::nEntered;
  c.nNPCsMet = NPCSpawner::nSpawned;
  c.nHits = BattleDamage::nHitsApplied;
  c.nShootsFired = ShootMgr::nShootsMade;
  c.nShootHits = ShootMgr::nShootHits;
  c.nSceneObjsBroken = SceneObj::nBroken;
  c.nUstatesApplied = UstateMgr::nApplied;
  c.nMaterialChanges = PlayerMaterialControl::nChanges;
  c.nForceFields = ForceFieldMgr::nMade;
  c.nTriggersFired = PlayerTriggerMgr::nFired;
  c.nCutScenes = StoryPlayer::nPlayed;
  c.nMachineSteps = ActionNode::ActionMachine::nActionsRun;
  c.nRequestsSent = NetworkManager::nPacksSent;
  c.nAnswersApplied = ClientMsgHandler::nAnswersRouted;
  c.nFailureCodes = ClientMsgHandler::nFailureCodes;
  return c;
}

std::vector<std::string> PlaySummary::Lines(const PlayCounts& c) {
  std::vector<std::string> out;
  for (const auto& [from, to] : kLines) {
    std::string line = "summary:";
    // The range is half open: {5, 10} prints entries 5 to 9, as in "summary: NPCs met 4, hits 120,
    // ..." and so on.
    for (size_t i = from; i < to; ++i) {
      line += i == from ? " " : ", ";
      line += kFields[i].first;
      line += ' ';
      line += std::to_string(c.*kFields[i].second);
    }
    out.push_back(std::move(line));
  }
  return out;
}
