/*
 * Collects include ties per library and finds the largest strongly connected group of units in
 * each. File paths are reduced to units on the way in, so Largest works on units alone and can be
 * called once the files and ties have been added.
 */
#include "Circles.h"

#include <algorithm>
#include <functional>

namespace checkdeps {

// "src/ui/Box.h" and "src/ui/Box.cpp" both give "src/ui/Box". A dot before the last slash belongs
// to a folder and is not cut.
std::string Circles::UnitOf(const std::string& file) {
  const auto slash = file.rfind('/');
  const auto dot = file.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file;
  return file.substr(0, dot);
}

void Circles::AddFile(const std::string& library, const std::string& file) { m_Ties[library][UnitOf(file)]; }

void Circles::AddTie(const std::string& library, const std::string& file, const std::string& included) {
  const std::string from = UnitOf(file), to = UnitOf(included);
  auto& units = m_Ties[library];
  // Creates the entry for the included unit even if it has no ties of its own; ties.at() in
  // Largest would throw without it.
  units[to];
  if (from != to) units[from].insert(to);
}

std::map<std::string, std::vector<std::string>> Circles::Largest() const {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& [library, ties] : m_Ties) {
    // Tarjan's components; the depth is bounded by the units of one library.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::string> best;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
      index[v] = low[v] = next++;
      stack.push_back(v);
      onStack.insert(v);
      for (const auto& w : ties.at(v)) {
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (onStack.count(w)) {
          low[v] = std::min(low[v], index[w]);
        }
      }
      // Only the first visited unit of a component passes. For A and B including each other, B has
      // index 1 but low 0 and returns; A, with 0 and 0, pops both.
      if (low[v] != index[v]) return;
      std::vector<std::string> component;
      std::string w;
      do {
        w = stack.back();
        stack.pop_back();
        onStack.erase(w);
        component.push_back(w);
      } while (w != v);
      // On equal sizes the component found first stays.
      if (component.size() > best.size()) best = component;
    };
    for (const auto& entry : ties)
      if (!index.count(entry.first)) visit(entry.first);
    std::sort(best.begin(), best.end());
    out[library] = best;
  }
  return out;
}

}  // namespace checkdeps
