#pragma once
// What this process's play reached, read from the counters of the managers that do each
// thing (fights, towns, zones, characters, hits, projectiles, scene objects, unit states,
// material states, force fields, item triggers, cut-scenes, machines, the game link and the
// response router). The counters are never
// reset, so a caller that wants one stretch of play subtracts two readings. Main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct PlayCounts {
  uint64_t nLevelsFought = 0;
  uint64_t nLevelsWon = 0;
  uint64_t nLevelsLost = 0;
  uint64_t nTownsEntered = 0;
  uint64_t nZonesEntered = 0;
  uint64_t nNPCsMet = 0;
  uint64_t nHits = 0;
  uint64_t nShootsFired = 0;
  uint64_t nShootHits = 0;
  uint64_t nSceneObjsBroken = 0;
  uint64_t nUstatesApplied = 0;
  uint64_t nMaterialChanges = 0;
  uint64_t nForceFields = 0;
  uint64_t nTriggersFired = 0;
  uint64_t nCutScenes = 0;
  uint64_t nMachineSteps = 0;
  uint64_t nRequestsSent = 0;
  uint64_t nAnswersApplied = 0;
  uint64_t nFailureCodes = 0;

  // Each count under its summary name, in summary order.
  std::vector<std::pair<std::string_view, uint64_t>> Named() const;
  // Count by count; a reading taken earlier is subtracted from a later one.
  PlayCounts operator-(const PlayCounts& earlier) const;
  bool operator==(const PlayCounts&) const = default;
};

class PlaySummary {
 public:
  // The managers' counters now.
  static PlayCounts Read();
  // The few lines a run ends with ("summary: ...").
  static std::vector<std::string> Lines(const PlayCounts& c);
};
