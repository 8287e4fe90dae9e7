#pragma once
// The run's verdict on the two devices' fights, read back from their log files: the duel,
// played in lockstep, must agree at every sync frame both devices logged, both must have
// logged every frame up to the fight's end and reached a result, and its state must have
// moved; the team fight, played by state sync, must end with the same outcome and the same
// end HP of every member and monster on both devices. Each failure is named in words.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace devservers {

// One sync frame's digest as a device logged it: the whole value and each field's part.
struct DuelFrameDigest {
  std::string digest;                         // sixteen hex digits
  std::map<std::string, std::string> fields;  // name -> hex
};

// The sync-frame digests a client's log holds ("duel digest sync frame K: HEX name=HEX ..."), by frame.
std::map<int32_t, DuelFrameDigest> DuelDigestsIn(const std::string& log);
// The last duel result line a client's log holds ("AutoDuel: result ..."), without its
// prefix; empty without one.
std::string DuelResultIn(const std::string& log);
// The fight's end as the duel logged it ("duel over at sync frame K: WHY"): "K: WHY"; empty without one.
std::string DuelEndIn(const std::string& log);
// The log up to the duel's first line: what the team fight left in it.
std::string BeforeDuel(const std::string& log);
// The last end-HP line of a state-synchronised fight ("battle end HP: ..."), its list; empty without one.
std::string EndHPIn(const std::string& log);

struct DuelVerdict {
  int32_t nEndFrame = -1;      // the sync frame the fight ended at, both devices agreeing
  std::string sEnd;            // how, as the first device logged it: "K: knock-out of #ID", "K: time"
  size_t nFramesA = 0, nFramesB = 0;  // digests each logged up to the end (all of them without one)
  int32_t nCompared = 0, nDiffering = 0;
  int32_t nFirstDiffering = -1;
  std::vector<std::string> lstFieldsDiffering;  // at the first differing frame
  size_t nDistinct = 0;  // distinct digests of the first device
  std::vector<std::string> lstFailures;
  bool Passed() const { return lstFailures.empty(); }
};
DuelVerdict JudgeDuel(const std::string& logA, const std::string& logB);

struct TeamVerdict {
  std::string sOutcomeA, sOutcomeB, sEndHPA, sEndHPB;
  std::vector<std::string> lstFailures;
  bool Passed() const { return lstFailures.empty(); }
};
// The two devices' logs up to their duels.
TeamVerdict JudgeTeamFight(const std::string& logA, const std::string& logB);

}  // namespace devservers
