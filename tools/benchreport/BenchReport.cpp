/*
 * Turns a target table and benchmark JSON into verdict lines. CollectTimes and CollectAllocs share
 * one walk over the entries, Collect, and differ only in the reader they pass. Both append to a
 * map the caller owns, so the results of several files merge by calling them again. Fastest and
 * Largest then reduce the sample lists to single figures, which Verdict looks up under
 * "target/NAME/subject" and, for ratios, "target/NAME/anchor".
 */
#include "BenchReport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

namespace benchreport {

namespace {

// The whole word must be a number, so "2x" fails on the end pointer. from_chars also accepts "inf"
// and "nan", which isfinite turns away.
bool ParseGoal(const std::string& s, double& out, bool zeroAllowed = false) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out) && (out > 0 || (zeroAllowed && out == 0));
}

// 0 stands for an unknown unit, and CollectTimes drops the entry on it.
double NanosPer(const std::string& unit) {
  if (unit == "ns") return 1;
  if (unit == "us") return 1e3;
  if (unit == "ms") return 1e6;
  if (unit == "s") return 1e9;
  return 0;
}

std::string Fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Google Benchmark writes a figure it cannot compute (the spread of a counter that is 0 in
// every repetition) as a bare NaN or Infinity, which is not JSON: those words outside strings
// become null, so the rest of the file still reads.
std::string BareNumbersToNull(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  bool inString = false;
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      out += c;
      // The character after a backslash is copied along with it, so an escaped quote does not end
      // the string.
      if (c == '\\' && i + 1 < json.size()) out += json[++i];
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    bool replaced = false;
    // The signed words are needed: without them the minus would be copied first and leave "-null",
    // which is not JSON.
    for (std::string_view word : {"-Infinity", "Infinity", "-NaN", "NaN"})
      if (json.substr(i, word.size()) == word) {
        out += "null";
        // The loop's own ++i takes the last step: for NaN, 2 here and 1 there.
        i += word.size() - 1;
        replaced = true;
        break;
      }
    if (!replaced) out += c;
  }
  return out;
}

}  // namespace

std::vector<Target> ParseTargets(std::string_view text, std::vector<std::string>* bad) {
  std::vector<Target> out;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    // The comment is cut before parsing, so `bad` receives the line without it.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string name, kind, goal, extra;
    if (!(words >> name)) continue;  // blank or comment
    Target t;
    t.name = name;
    // Exactly three words are required. A report line needs a third word too, though its content
    // is not used.
    bool ok = static_cast<bool>(words >> kind >> goal) && !(words >> extra);
    if (ok && kind == "report") {
      t.kind = Kind::Report;
    } else if (ok && (kind == "speedup" || kind == "cost")) {
      t.kind = kind == "speedup" ? Kind::Speedup : Kind::Cost;
      t.goalText = goal;
      ok = ParseGoal(goal, t.goal);
    } else if (ok && kind == "allocs") {
      t.kind = Kind::Allocs;
      t.goalText = goal;
      ok = ParseGoal(goal, t.goal, true);
    } else {
      ok = false;
    }
    if (ok)
      out.push_back(std::move(t));
    else if (bad)
      bad->push_back(line);
  }
  return out;
}

namespace {
// One figure per entry of a benchmark JSON output: `read` gives it (false: none) from an entry.
template <class Read>
void Collect(std::string_view json, std::map<std::string, std::vector<double>>& samples, Read read) {
  // The false turns parse exceptions off: broken input gives a discarded value, which is_object()
  // then rejects.
  nlohmann::json doc = nlohmann::json::parse(BareNumbersToNull(json), nullptr, false);
  if (!doc.is_object() || !doc.contains("benchmarks") || !doc["benchmarks"].is_array()) return;
  // Both maps are local to one call, so the choice between repetitions and median is made per file
  // and name: runs of 5, 6 and 7 with a median of 6 add 5, 6, 7 and not the median.
  std::map<std::string, std::vector<double>> runs, reportedMedians;
  for (const auto& b : doc["benchmarks"]) {
    if (!b.is_object()) continue;
    if (b.value("error_occurred", false)) continue;
    auto name = b.find("run_name");
    // run_name is preferred because the name of an aggregate entry carries a suffix such as
    // "_median", which would not match a target's key.
    if (name == b.end()) name = b.find("name");
    if (name == b.end() || !name->is_string()) continue;
    double v = 0;
    if (!read(b, v)) continue;
    std::string runType = b.value("run_type", std::string("iteration"));
    if (runType == "iteration")
      runs[name->get<std::string>()].push_back(v);
    else if (runType == "aggregate" && b.value("aggregate_name", std::string()) == "median")
      reportedMedians[name->get<std::string>()].push_back(v);
  }
  // Every repetition when the file has them; the reported median otherwise.
  for (auto& [n, v] : reportedMedians) runs.try_emplace(n, std::move(v));
  for (auto& [n, v] : runs) samples[n].insert(samples[n].end(), v.begin(), v.end());
}
}  // namespace

void CollectTimes(std::string_view json, std::map<std::string, std::vector<double>>& samples) {
  Collect(json, samples, [](const nlohmann::json& b, double& ns) {
    auto time = b.find("real_time");
    auto unit = b.find("time_unit");
    if (time == b.end() || !time->is_number()) return false;
    // A missing unit counts as nanoseconds.
    double scale = unit != b.end() && unit->is_string() ? NanosPer(unit->get<std::string>()) : 1;
    ns = time->get<double>() * scale;
    // Times must be above 0 because Verdict divides by the subject or the anchor.
    return scale != 0 && std::isfinite(ns) && ns > 0;
  });
}

void CollectAllocs(std::string_view json, std::map<std::string, std::vector<double>>& samples) {
  Collect(json, samples, [](const nlohmann::json& b, double& n) {
    auto count = b.find("allocs");
    if (count == b.end() || !count->is_number()) return false;
    n = count->get<double>();
    // Unlike a time, a count of 0 is a valid sample; it is compared with the goal and never
    // divided by.
    return std::isfinite(n) && n >= 0;
  });
}

// A name with an empty list gets no entry, so Verdict sees it as absent.
std::map<std::string, double> Largest(const std::map<std::string, std::vector<double>>& samples) {
  std::map<std::string, double> out;
  for (const auto& [name, v] : samples)
    if (!v.empty()) out[name] = *std::max_element(v.begin(), v.end());
  return out;
}

std::map<std::string, double> Fastest(const std::map<std::string, std::vector<double>>& samples) {
  std::map<std::string, double> out;
  for (const auto& [name, v] : samples)
    if (!v.empty()) out[name] = *std::min_element(v.begin(), v.end());
  return out;
}

std::string Verdict(const Target& t, const std::map<std::string, double>& times,
                    const std::map<std::string, double>& allocs) {
  // Allocs targets are judged on the subject alone and need no anchor entry.
  if (t.kind == Kind::Allocs) {
    auto count = allocs.find("target/" + t.name + "/subject");
    if (count == allocs.end()) return "target " + t.name + "/allocs absent";
    return "target " + t.name + "/allocs " + Fixed(count->second) + " " + t.goalText +
           (count->second <= t.goal ? " met" : " missed");
  }
  auto subject = times.find("target/" + t.name + "/subject");
  auto anchor = times.find("target/" + t.name + "/anchor");
  if (subject == times.end() || anchor == times.end()) return "target " + t.name + " absent";
  // With an anchor of 300 ns and a subject of 100 ns, a speedup is 3.00 and a cost 0.33.
  double ratio = t.kind == Kind::Speedup ? anchor->second / subject->second : subject->second / anchor->second;
  std::string line = "target " + t.name + " " + Fixed(ratio) + " ";
  if (t.kind == Kind::Report) return line + "report";
  bool met = t.kind == Kind::Speedup ? ratio >= t.goal : ratio <= t.goal;
  return line + t.goalText + (met ? " met" : " missed");
}

}  // namespace benchreport
