// The dev servers' duel helpers the run's verdict rests on: the sync-frame digests and the
// result read back from a client's log, and the log cut before the duel for the team fight's
// verdict; the match the server announces, as the client's match record reads it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "Def/Common.pb.h"
#include "DuelData.h"
#include "RunVerdict.h"
#include "battle/Battle_Duel.h"
#include "support/Mutate.h"

namespace {

// A small log with a team fight's outcome first and a duel after it. The "looking for a duel" line
// is where the duel's part begins, so the outcome digest above it belongs to the team fight and
// must not be counted as a sync frame.
const std::string kDuelLog =
    "00:01  [8:battle outcome digest at frame 9: 00000000000000aa]\n"
    "00:02  [5:AutoDuel: looking for a duel]\n"
    "00:03  [8:duel digest sync frame 0: 0123456789abcdef]\n"
    "00:03  [8:duel digest sync frame 1: 00000000000000bb]\n"
    "00:04  [5:AutoDuel: result win: winner #2000, HP #2000 1000, #3000 900 at sync frame 1]\n";

// Reads one good log with all three helpers, then feeds the digest reader lines that each break
// one part of the expected form.
TEST(DuelDataTest, DigestsAndTheResultAreReadBackAndTheTeamFightPartEndsAtTheDuel) {
  const auto d = devservers::DuelDigestsIn(kDuelLog);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d.at(0).digest, "0123456789abcdef");
  EXPECT_EQ(d.at(1).digest, "00000000000000bb");
  // The result is the text after "AutoDuel: result " without the closing bracket.
  EXPECT_EQ(devservers::DuelResultIn(kDuelLog), "win: winner #2000, HP #2000 1000, #3000 900 at sync frame 1");
  const std::string before = devservers::BeforeDuel(kDuelLog);
  EXPECT_EQ(before.find("AutoDuel"), std::string::npos);
  EXPECT_NE(before.find("battle outcome digest"), std::string::npos);
  struct Case {
    const char* text;
    size_t digests;
  } cases[] = {
      {"", 0},
      {"duel digest sync frame 3: 0123", 0},                // cut short
      {"duel digest sync frame 3: 0123456789abcdeg", 0},    // not hex
      {"duel digest sync frame x: 0123456789abcdef", 0},    // no frame
      {"duel digest sync frame 3 0123456789abcdef", 0},     // no colon
      {"duel digest sync frame -2: 0123456789abcdef", 1},   // a frame before the start counts too
  };
  // A digest counts only with a numeric frame, the colon and 16 hex digits. A line that fails any
  // of these is dropped, so the count is 0 rather than an error.
  for (const Case& c : cases) EXPECT_EQ(devservers::DuelDigestsIn(c.text).size(), c.digests) << c.text;
  EXPECT_EQ(devservers::DuelResultIn("no duel here"), "");
}

// Feeds 2000 damaged copies of the log to the readers. The fixed seed makes a failure repeatable,
// and each round damages the good log afresh, so damage doesn't pile up.
TEST(DuelDataTest, DamagedLogsGiveWellFormedDigestsOrNone) {
  std::mt19937 rng(2913);
  for (int i = 0; i < 2000; ++i) {
    const std::string log = testsupport::Mutate(kDuelLog, rng);
    for (const auto& [frame, d] : devservers::DuelDigestsIn(log)) {
      ASSERT_EQ(d.digest.size(), 16u) << log;
      // The cast matters: damaged text may hold bytes that are negative as char, and passing those
      // to isxdigit is undefined.
      for (char ch : d.digest) ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(ch))) << log;
      for (const auto& [name, hex] : d.fields) {
        ASSERT_FALSE(name.empty()) << log;
        for (char ch : hex) ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(ch))) << log;
      }
    }
    // One side is damaged and the other intact, so the verdict may go either way; only its counts
    // must stay consistent.
    const devservers::DuelVerdict v = devservers::JudgeDuel(log, kDuelLog);
    ASSERT_LE(v.nDiffering, v.nCompared) << log;
    const std::string r = devservers::DuelResultIn(log);
    // A result must stay within its own line even when the damage has removed the closing bracket.
    ASSERT_EQ(r.find('\n'), std::string::npos) << log;
  }
}

// Passes the server's announcement straight into the client's static match record, so both ends
// must agree on its form. The record is cleared before, to drop values left by other tests, and
// again after.
TEST(DuelDataTest, TheAnnouncedMatchIsTakenByTheClientsMatchRecord) {
  Duel_Match::ClearSavedValues();
  ASSERT_TRUE(Duel_Match::FillFromEvent(devservers::DuelMatchEvent(2000, 3000, 40555)));
  EXPECT_EQ(Duel_Match::m_duel_ip, "127.0.0.1");
  EXPECT_EQ(Duel_Match::m_duel_port, 40555);
  EXPECT_EQ(Duel_Match::sceneId, devservers::kDuelDsid);
  EXPECT_TRUE(Duel_Match::isContainPlayerID(3000));
  Duel_Match::ClearSavedValues();
  // Both teams one member each, one camp each, of the duel's type.
  const auto teams = devservers::DuelTeams(Def::RoleTip(), Def::RoleTip());
  ASSERT_EQ(teams.team_size(), 2);
  EXPECT_EQ(teams.team(0).camp(), 1);
  EXPECT_EQ(teams.team(1).camp(), 2);
  EXPECT_EQ(teams.team(0).type(), Def::SCENE_PVP_DUEL);
}

}  // namespace

namespace {

// Two devices' logs of one duel, as the clients write them: every sync frame's digest with its
// fields, the end, the result. Each case spoils one thing on one side.
struct CraftedDuel {
  // The frame at which the duel ends. Log writes three more frames after it, so the default gives
  // digests for frames 0 to 43, 44 in all.
  int32_t nEnd = 40;
  bool bHPMoves = true, bStateMoves = true, bEndLogged = true, bResult = true;
  int32_t nMissingFrame = -1;   // a frame this device did not log
  int32_t nAlteredFrame = -1;   // a frame whose pos field and digest this device has otherwise
  std::string sWinner = "2000";
  std::string sEnd = "knock-out of #3000";

  // Writes the log from the fields above. Two devices with equal fields give identical text, so
  // any difference the verdict finds comes from the field a case changed.
  std::string Log() const {
    std::string log = "00:01  [5:AutoDuel: looking for a duel]\n";
    for (int32_t f = 0; f <= nEnd + 3; ++f) {
      // With the state frozen this is 0 in every frame, so the digest, rand and pos repeat from
      // start to end.
      const int32_t s = bStateMoves ? f : 0;
      char line[256];
      // An altered frame changes the digest and pos together and leaves rand and hp alone. For
      // frame 17 the digest goes from d11 to 100d11 and pos from 11 to 18, all hex. HP is 4800 up
      // to frame 10 and 4000 from frame 11, the one blow of the duel.
      std::snprintf(line, sizeof line,
                    "00:02  [8:duel digest sync frame %d: %016x rand=%08x pos=%08x hp=%08x cd=0000000a]\n", f,
                    0xd00 + s + (f == nAlteredFrame ? 0x100000 : 0), s, s + (f == nAlteredFrame ? 7 : 0),
                    bHPMoves && f > 10 ? 4000 : 4800);
      // Only the digest line is left out; the end line below is still written, so a missing last
      // frame is not the same as a missing end.
      if (f != nMissingFrame) log += line;
      // The end is judged in the frame's logic, whether or not its digest line made it.
      if (f == nEnd && bEndLogged)
        log += "00:02  [8:duel over at sync frame " + std::to_string(f) + ": " + sEnd + "]\n";
    }
    if (bResult)
      log += "00:03  [5:AutoDuel: result win: winner #" + sWinner + ", HP #2000 4000, #3000 0 at sync frame 41]\n";
    return log;
  }
};

// Starts each case from two agreeing devices, lets it spoil one or both, and looks for the
// expected text in the first failure reported.
TEST(DuelDataTest, TheRunsDuelVerdictPassesAgreeingDevicesAndNamesEverySplit) {
  struct Case {
    const char* what;
    std::function<void(CraftedDuel&, CraftedDuel&)> spoil;
    std::string failure;  // a part of the first failure; empty: the verdict passes
  };
  // Counts run to the end frame: frames 0 to 40 make 41, so losing frame 20 gives "40 and 41 of
  // 41". Losing frame 40 on both sides fails too, although the two logs agree. After the end a
  // missing frame is forgiven, as devices may stop at different points, but a frame both logged
  // must still match, so altering 42 fails.
  const Case cases[] = {
      {"agreeing devices", [](CraftedDuel&, CraftedDuel&) {}, ""},
      {"an altered digest", [](CraftedDuel&, CraftedDuel& b) { b.nAlteredFrame = 17; },
       "1 sync frames differ, the first 17"},
      {"an altered digest at the end", [](CraftedDuel&, CraftedDuel& b) { b.nAlteredFrame = 40; }, "the first 40"},
      {"an altered digest after the end", [](CraftedDuel&, CraftedDuel& b) { b.nAlteredFrame = 42; }, "the first 42"},
      {"a frame missing", [](CraftedDuel& a, CraftedDuel&) { a.nMissingFrame = 20; },
       "the sync-frame counts differ: 40 and 41 of 41"},
      {"the last frame missing on both", [](CraftedDuel& a, CraftedDuel& b) { a.nMissingFrame = b.nMissingFrame = 40; },
       "the sync-frame counts differ: 40 and 40 of 41"},
      {"a frame missing after the end", [](CraftedDuel& a, CraftedDuel&) { a.nMissingFrame = 43; }, ""},
      {"no end on one side", [](CraftedDuel&, CraftedDuel& b) { b.bEndLogged = false; },
       "the second device logged no end"},
      {"ends apart", [](CraftedDuel&, CraftedDuel& b) { b.sEnd = "time"; }, "ended the duel apart"},
      {"a frozen state",
       [](CraftedDuel& a, CraftedDuel& b) {
         // Both sides are frozen alike, so no frame differs and the verdict must fail on the lack
         // of change alone.
         a.bStateMoves = b.bStateMoves = false;
         a.bHPMoves = b.bHPMoves = false;
       },
       "never change"},
      {"no blow", [](CraftedDuel& a, CraftedDuel& b) { a.bHPMoves = b.bHPMoves = false; }, "no HP moved"},
      {"no result", [](CraftedDuel& a, CraftedDuel&) { a.bResult = false; }, "the first device reached no duel result"},
      {"winners apart", [](CraftedDuel&, CraftedDuel& b) { b.sWinner = "3000"; }, "different winners"},
  };
  for (const Case& c : cases) {
    CraftedDuel a, b;
    c.spoil(a, b);
    const devservers::DuelVerdict v = devservers::JudgeDuel(a.Log(), b.Log());
    if (c.failure.empty()) {
      EXPECT_TRUE(v.Passed()) << c.what << ": " << (v.lstFailures.empty() ? "" : v.lstFailures[0]);
    } else {
      ASSERT_FALSE(v.Passed()) << c.what;
      // Only the head of the list is checked, so the order in which the verdict reports its
      // failures matters to these cases.
      EXPECT_NE(v.lstFailures[0].find(c.failure), std::string::npos) << c.what << ": " << v.lstFailures[0];
    }
  }
  CraftedDuel a, b;
  b.nAlteredFrame = 17;
  const devservers::DuelVerdict v = devservers::JudgeDuel(a.Log(), b.Log());
  EXPECT_EQ(v.nEndFrame, 40);
  // All 44 logged frames are compared, the three after the end included.
  EXPECT_EQ(v.nCompared, 44);
  EXPECT_EQ(v.nDiffering, 1);
  EXPECT_EQ(v.nFirstDiffering, 17);
  EXPECT_EQ(v.lstFieldsDiffering, std::vector<std::string>{"pos"}) << "the fields of the first differing frame";
}

// The first device's log is the same in every case; only the second varies. One hex digit of the
// outcome, one HP point of a player or of an npc, or a missing HP line is each enough to fail.
TEST(DuelDataTest, TheTeamFightsVerdictComparesTheOutcomeAndEveryEndHP) {
  const auto log = [](const char* outcome, const char* hp) {
    std::string s = std::string("00:01  [8:battle outcome digest at frame 900: ") + outcome + "]\n";
    // An empty hp leaves the whole line out, which stands for a device that never logged its end
    // HP.
    if (*hp) s += std::string("00:02  [8:battle end HP: ") + hp + "]\n";
    return s;
  };
  struct Case {
    const char *outcomeB, *hpB;
    bool passes;
  };
  for (const Case c : {Case{"00000000000000aa", "2000=4800 3000=4100 npc3=0", true},
                       Case{"00000000000000ab", "2000=4800 3000=4100 npc3=0", false},
                       Case{"00000000000000aa", "2000=4800 3000=4101 npc3=0", false},
                       Case{"00000000000000aa", "2000=4800 3000=4100 npc3=1", false},
                       Case{"00000000000000aa", "", false}}) {
    const devservers::TeamVerdict v =
        devservers::JudgeTeamFight(log("00000000000000aa", "2000=4800 3000=4100 npc3=0"), log(c.outcomeB, c.hpB));
    EXPECT_EQ(v.Passed(), c.passes) << c.outcomeB << " / " << c.hpB;
  }
}

}  // namespace
