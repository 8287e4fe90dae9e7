// The speed-target verdicts: the target table, the JSON of benchmark runs, the ratio lines.
#include "BenchReport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using benchreport::Kind;

// One entry of Google Benchmark's JSON output.
std::string Entry(const std::string& name, double realTime, const std::string& unit = "ns",
                  const std::string& runType = "iteration", const std::string& extra = "") {
  // `extra` is spliced in just before the closing brace, so it must start with its own comma.
  return R"({"name":")" + name + R"(","run_name":")" + name + R"(","run_type":")" + runType +
         R"(","real_time":)" + std::to_string(realTime) + R"(,"cpu_time":1,"time_unit":")" + unit + "\"" + extra + "}";
}

std::string Output(const std::vector<std::string>& entries) {
  std::string s = R"({"context":{"num_cpus":4},"benchmarks":[)";
  for (size_t i = 0; i < entries.size(); ++i) s += (i ? "," : "") + entries[i];
  return s + "]}";
}

// Samples of all the files gather in one map before the minimum is taken, so repetitions in
// different files compete with each other.
std::map<std::string, double> FastestOf(const std::vector<std::string>& files) {
  std::map<std::string, std::vector<double>> samples;
  for (const auto& f : files) benchreport::CollectTimes(f, samples);
  return benchreport::Fastest(samples);
}

// Comments, blank lines and extra spaces are no faults. The five bad lines are a cost without a
// goal, an unknown kind, a goal that is no number, a negative goal and a surplus field; each adds
// one entry to `bad` and no target.
TEST(BenchReport, TargetTableKeepsWhatItUnderstands) {
  std::vector<std::string> bad;
  auto t = benchreport::ParseTargets(
      "# comment\n"
      "pike_vs_arcfour speedup 4.0\n"
      "\n"
      "  lua_dotted_call   cost 1.3   # trailing comment\n"
      "idle_frame report -\n"
      "no_goal cost\n"
      "bad_kind faster 2\n"
      "bad_goal cost x1\n"
      "negative speedup -1\n"
      "extra cost 1 2\n",
      &bad);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].name, "pike_vs_arcfour");
  EXPECT_EQ(t[0].kind, Kind::Speedup);
  EXPECT_DOUBLE_EQ(t[0].goal, 4.0);
  // The goal is also kept as it was written, because the verdict line prints that text: "4.0", not
  // "4.00" or "4".
  EXPECT_EQ(t[0].goalText, "4.0");
  EXPECT_EQ(t[1].name, "lua_dotted_call");
  EXPECT_EQ(t[1].kind, Kind::Cost);
  EXPECT_EQ(t[2].kind, Kind::Report);
  EXPECT_EQ(bad.size(), 5u);
}

// A speedup is anchor over subject and must reach its goal: 45 / 10 gives 4.50 against 4.0. A cost
// is subject over anchor and must not pass its goal: 120 / 100 gives 1.20 against 1.3.
TEST(BenchReport, VerdictLines) {
  const auto targets = benchreport::ParseTargets(
      "fast speedup 4.0\nslow speedup 4.0\ncheap cost 1.3\ndear cost 1.3\nedge cost 1.3\nidle report -\nmissing cost 2\n");
  const auto times = FastestOf({Output({
      Entry("target/fast/subject", 10), Entry("target/fast/anchor", 45),
      Entry("target/slow/subject", 10), Entry("target/slow/anchor", 22),
      Entry("target/cheap/subject", 120), Entry("target/cheap/anchor", 100),
      Entry("target/dear/subject", 180), Entry("target/dear/anchor", 100),
      Entry("target/edge/subject", 130), Entry("target/edge/anchor", 100),
      Entry("target/idle/subject", 2, "us"), Entry("target/idle/anchor", 40),
      Entry("target/missing/subject", 1),
  })});
  // A cost exactly on its goal is met (edge, 130 / 100). The idle pair mixes units, so 2 us
  // becomes 2000 ns before it is divided by 40, and a report carries no goal or judgement. The
  // last target has a subject but no anchor, which makes it absent rather than missed.
  const std::vector<std::string> expected = {
      "target fast 4.50 4.0 met",   "target slow 2.20 4.0 missed", "target cheap 1.20 1.3 met",
      "target dear 1.80 1.3 missed", "target edge 1.30 1.3 met",   "target idle 50.00 report",
      "target missing absent",
  };
  // Asserted, not just expected, because the loop indexes `expected` by the position in `targets`.
  ASSERT_EQ(targets.size(), expected.size());
  for (size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(benchreport::Verdict(targets[i], times), expected[i]);
}

// An allocation target reads the subject's "allocs" counter: its largest repetition, held to
// a goal that may be 0; an entry without the counter, or a failed one, leaves it absent.
TEST(BenchReport, AllocationTargetsTakeTheLargestCount) {
  // The negative goal is the one bad line here; a goal of 0 is accepted for allocs.
  std::vector<std::string> bad;
  const auto targets = benchreport::ParseTargets(
      "free allocs 0\nfew allocs 20\nmany allocs 20\nnone allocs 0\nfailed allocs 0\nneg allocs -1\n", &bad);
  ASSERT_EQ(targets.size(), 5u);
  EXPECT_EQ(bad.size(), 1u);
  // "few" peaks at 20, right on its goal, and is met; "many" peaks at 21.5 and is missed although
  // its other repetition took 3. The aggregate's bare NaN must neither count as a sample nor stop
  // the entries after it from being read.
  const std::string file = Output({
      Entry("target/free/subject", 5, "ns", "iteration", R"(,"allocs":0)"),
      Entry("target/free/subject", 4, "ns", "iteration", R"(,"allocs":0)"),
      Entry("target/few/subject", 5, "ns", "iteration", R"(,"allocs":12)"),
      Entry("target/few/subject", 5, "ns", "iteration", R"(,"allocs":20)"),
      Entry("target/many/subject", 5, "ns", "iteration", R"(,"allocs":3)"),
      Entry("target/many/subject", 5, "ns", "iteration", R"(,"allocs":21.5)"),
      Entry("target/many/subject_cv", 1, "ns", "aggregate", R"(,"aggregate_name":"cv","allocs":NaN)"),
      Entry("target/none/subject", 5),
      Entry("target/failed/subject", 5, "ns", "iteration", R"(,"allocs":0,"error_occurred":true)"),
  });
  std::map<std::string, std::vector<double>> samples;
  benchreport::CollectAllocs(file, samples);
  const auto allocs = benchreport::Largest(samples);
  const std::vector<std::string> expected = {
      "target free/allocs 0.00 0 met",     "target few/allocs 20.00 20 met", "target many/allocs 21.50 20 missed",
      "target none/allocs absent",         "target failed/allocs absent",
  };
  // Times are passed too, yet "none" has a time and still comes out absent: for this kind the
  // counts decide.
  for (size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(benchreport::Verdict(targets[i], FastestOf({file}), allocs), expected[i]);
}

TEST(BenchReport, TimesAreTheFastestInNanosecondsOverRepetitionsAndFiles) {
  // "a" has samples 5 and 4 in the first file and 3 and 2.5 in the second. Its mean of 1 is
  // smaller than all of them, so it would show up as the result if aggregates were taken for
  // samples. The last two inputs, one no JSON and one with an object where the array belongs, add
  // nothing and do not disturb the others.
  const auto m = FastestOf({
      Output({Entry("a", 5), Entry("a", 4), Entry("a", 1, "ns", "aggregate", R"(,"aggregate_name":"mean")"),
           Entry("b", 2, "us"), Entry("c", 3, "ms"), Entry("d", 1, "s"),
           // Only the reported median: used when the file has no repetitions of that entry.
           Entry("e", 7, "ns", "aggregate", R"(,"aggregate_name":"median")"),
           Entry("f", 9, "ns", "iteration", R"(,"error_occurred":true,"error_message":"x")"),
           Entry("g", 4, "minutes")}),
      Output({Entry("a", 3), Entry("a", 2.5)}),
      "not json",
      R"({"benchmarks":{}})",
  });
  // Entries "a" to "e" remain: "f" failed, and "g" has a time unit that is not known.
  ASSERT_EQ(m.size(), 5u);
  EXPECT_DOUBLE_EQ(m.at("a"), 2.5);  // over both files; aggregates of repeated entries are not samples
  EXPECT_DOUBLE_EQ(m.at("b"), 2000);
  EXPECT_DOUBLE_EQ(m.at("c"), 3e6);
  EXPECT_DOUBLE_EQ(m.at("d"), 1e9);
  EXPECT_DOUBLE_EQ(m.at("e"), 7);
  EXPECT_EQ(m.count("f"), 0u);  // failed runs are not figures
}

// A counter that is 0 in every repetition has no spread: its aggregate holds a bare NaN (or
// Infinity), which must not cost the file its other figures.
TEST(BenchReport, BareNaNAndInfinityOfCountersDoNotLoseTheFile) {
  struct Case {
    const char* what;
    std::string extra;
  };
  // The last case puts the words inside a string, with escaped quotes, beside a real bare NaN, so
  // the reader has to tell text from values.
  const Case cases[] = {
      {"NaN", R"(,"aggregate_name":"cv","allocs":NaN)"},
      {"Infinity", R"(,"aggregate_name":"cv","allocs":Infinity)"},
      {"-Infinity", R"(,"aggregate_name":"cv","allocs":-Infinity)"},
      {"the words inside a text stay", R"(,"aggregate_name":"cv","label":"NaN \"Infinity\"","allocs":NaN)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto m = FastestOf({Output({Entry("target/h/subject", 6), Entry("target/h/subject", 5),
                                      Entry("target/h/subject_cv", 0.1, "ns", "aggregate", c.extra),
                                      Entry("target/h/anchor", 2)})});
    // Checked first, since at() throws on a missing key.
    ASSERT_EQ(m.count("target/h/subject"), 1u);
    EXPECT_DOUBLE_EQ(m.at("target/h/subject"), 5);
    EXPECT_DOUBLE_EQ(m.at("target/h/anchor"), 2);
  }
}

// Mutated benchmark output: never a crash, and every target still gets exactly one line.
TEST(BenchReport, MutatedResultsAreSurvived) {
  // One target of each ratio kind, so the mutations reach the cost, speedup and report verdicts.
  const auto targets = benchreport::ParseTargets("x cost 1.3\ny speedup 2\nz report -\n");
  const std::string base = Output({Entry("target/x/subject", 12), Entry("target/x/anchor", 10),
                                Entry("target/y/subject", 1, "us"), Entry("target/y/anchor", 3, "us"),
                                Entry("target/z/subject", 5, "ns", "aggregate", R"(,"aggregate_name":"median")"),
                                Entry("target/z/anchor", 1)});
  // The fixed seed makes a build repeat the same mutations on each run, so a failing round can be
  // reproduced.
  std::mt19937 rng(20240531);
  for (int round = 0; round < 2000; ++round) {
    std::string s = base;
    int edits = 1 + static_cast<int>(rng() % 8);
    // An erase can leave the string empty, and the next edit would then take a remainder by zero.
    for (int e = 0; e < edits && !s.empty(); ++e) {
      size_t at = rng() % s.size();
      switch (rng() % 3) {
        case 0: s[at] = static_cast<char>(rng()); break;
        // Removes 1 to 16 characters; near the end erase() stops at the end of the string.
        case 1: s.erase(at, 1 + rng() % 16); break;
        default: s.insert(at, s.substr(rng() % s.size(), 1 + rng() % 16)); break;
      }
    }
    std::map<std::string, std::vector<double>> samples;
    benchreport::CollectTimes(s, samples);
    const auto times = benchreport::Fastest(samples);
    // The times serve as divisors in the ratios, so damaged input must not let a zero or negative
    // one through.
    for (const auto& [name, v] : times) ASSERT_GT(v, 0) << name;
    for (const auto& t : targets) {
      std::string line = benchreport::Verdict(t, times);
      // rfind from position 0 is a starts-with test, and the space after the name keeps a longer
      // name from matching.
      ASSERT_EQ(line.rfind("target " + t.name + " ", 0), 0u) << line;
      ASSERT_EQ(line.find('\n'), std::string::npos);
    }
  }
}

}  // namespace
