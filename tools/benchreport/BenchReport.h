#pragma once
// The speed-target verdicts of a benchmark run: the target table (bench/targets.txt) against
// the JSON files the benchmark programs wrote. Pure functions; bad lines and bad files are
// skipped (a target without its two entries reads as absent), never thrown.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace benchreport {

enum class Kind { Speedup, Cost, Report, Allocs };

struct Target {
  std::string name;
  Kind kind = Kind::Report;
  std::string goalText;  // as written, for the verdict line
  double goal = 0;
};

// One target per line: NAME KIND GOAL, KIND one of speedup, cost, report, allocs; '#' starts a
// comment. An allocs goal may be 0. `bad` gets the lines that are not understood.
std::vector<Target> ParseTargets(std::string_view text, std::vector<std::string>* bad = nullptr);

// The real times in nanoseconds of one Google Benchmark JSON output, by run name: every
// repetition of an entry, or its reported median when the file holds only aggregates. Entries
// that raised an error are left out; a file that is not such output adds nothing.
void CollectTimes(std::string_view json, std::map<std::string, std::vector<double>>& samples);
// The "allocs" counter (allocations per iteration) of every entry that has one, by run name:
// every repetition, or the reported median when the file holds only aggregates.
void CollectAllocs(std::string_view json, std::map<std::string, std::vector<double>>& samples);
// The figure of each entry's count: its largest, since a count does not depend on the load.
std::map<std::string, double> Largest(const std::map<std::string, std::vector<double>>& samples);

// The figure of each entry: its fastest time. The rest of the machine only ever slows a run
// down, so the fastest repetition is the one nearest to the cost of the code itself.
std::map<std::string, double> Fastest(const std::map<std::string, std::vector<double>>& samples);

// "target NAME RATIO GOAL met|missed", "target NAME RATIO report" or "target NAME absent".
// Speedup: anchor time / subject time, met at or above the goal; cost and report: subject
// time / anchor time, a cost met at or below the goal. Allocs: "target NAME/allocs COUNT GOAL
// met|missed", the subject's allocations per iteration from `allocs`, met at or below the goal.
std::string Verdict(const Target& t, const std::map<std::string, double>& times,
                    const std::map<std::string, double>& allocs = {});

}  // namespace benchreport
