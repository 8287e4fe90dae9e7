#pragma once
// The speed-target verdicts of a benchmark run: the target table (bench/targets.txt) against
// the JSON files the benchmark programs wrote. Pure functions; bad lines and bad files are
// skipped (a target without its two entries reads as absent), never thrown.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace benchreport {

enum class Kind { Speedup, Cost, Report };

struct Target {
  std::string name;
  Kind kind = Kind::Report;
  std::string goalText;  // as written, for the verdict line
  double goal = 0;
};

// One target per line: NAME KIND GOAL, KIND one of speedup, cost, report; '#' starts a comment.
// `bad` gets the lines that are not understood.
std::vector<Target> ParseTargets(std::string_view text, std::vector<std::string>* bad = nullptr);

// Real time in nanoseconds of each benchmark entry of one Google Benchmark JSON output, by
// run name: the median of its repetitions (or the reported median when only aggregates were
// written). Entries that raised an error are left out; a file that is not such output adds
// nothing.
void CollectTimes(std::string_view json, std::map<std::string, std::vector<double>>& samples);
std::map<std::string, double> Medians(const std::map<std::string, std::vector<double>>& samples);

// "target NAME RATIO GOAL met|missed", "target NAME RATIO report" or "target NAME absent".
// Speedup: anchor time / subject time, met at or above the goal; cost and report: subject
// time / anchor time, a cost met at or below the goal.
std::string Verdict(const Target& t, const std::map<std::string, double>& medians);

}  // namespace benchreport
