#pragma once
// The circles of one library's include graph: the units are its class files (X.h and X.cpp of
// one folder are one unit), a tie runs from a unit to every unit of the same library one of its
// files includes, and a circle is a strongly connected component. Ties between libraries are
// not followed: the layer order already keeps those one-way.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace checkdeps {

class Circles {
 public:
  // `file` and `included` are paths relative to the source root; the caller passes only ties
  // inside one library.
  void AddFile(const std::string& library, const std::string& file);
  void AddTie(const std::string& library, const std::string& file, const std::string& included);

  // The largest circle of every library that has files, by its units (a unit alone counts 1).
  std::map<std::string, std::vector<std::string>> Largest() const;

  static std::string UnitOf(const std::string& file);

 private:
  std::map<std::string, std::map<std::string, std::set<std::string>>> m_Ties;  // library -> unit -> units
};

}  // namespace checkdeps
