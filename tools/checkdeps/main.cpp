// checkdeps: fails on an #include "area/…" that its file's library may not reach.
//
// Reads the layer table the build writes (one line per library: name, folder, the project
// libraries it may depend on) and every .h/.cpp under src/, apps/ and tools/. A file belongs to
// the library whose folder is the longest prefix of its path; an included header belongs to
// the library whose folder (under src/, or proto/ for the generated schemas) is the longest
// prefix of its include path. The include is allowed when both are the same library or the
// includer reaches the included one through the table. Lines of the baseline file
// ("<file> <include>") are tolerated; a baseline line that no longer matches is reported too,
// so the file only shrinks.
//
// The circle baseline ("<library> <units>") bounds each library's largest circle of class units
// (see Circles.h); a library it does not name may have none. A circle past its bound fails and
// names its units; one below it is reported so that the bound can be lowered.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Circles.h"

namespace fs = std::filesystem;

namespace {

struct Library {
  std::string name;
  std::string dir;  // relative to the source root, e.g. "src/core" or "proto/Def"
  std::vector<std::string> deps;
};

std::vector<Library> ReadTable(const fs::path& path) {
  std::vector<Library> libs;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Library lib;
    if (!(words >> lib.name >> lib.dir)) continue;
    for (std::string dep; words >> dep;) lib.deps.push_back(dep);
    libs.push_back(lib);
  }
  return libs;
}

// The library whose folder is the longest prefix of `path`, or null.
const Library* Owner(const std::vector<Library>& libs, const std::string& path) {
  const Library* best = nullptr;
  for (const auto& lib : libs) {
    const std::string prefix = lib.dir + "/";
    if (path.compare(0, prefix.size(), prefix) == 0 && (!best || lib.dir.size() > best->dir.size())) best = &lib;
  }
  return best;
}

std::set<std::string> Reach(const std::map<std::string, const Library*>& byName, const std::string& from) {
  std::set<std::string> seen;
  std::vector<std::string> todo{from};
  while (!todo.empty()) {
    const std::string cur = todo.back();
    todo.pop_back();
    auto it = byName.find(cur);
    if (it == byName.end()) continue;
    for (const auto& dep : it->second->deps)
      if (seen.insert(dep).second) todo.push_back(dep);
  }
  return seen;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: checkdeps <source root> <layer table> <baseline> <circle baseline>\n";
    return 2;
  }
  const fs::path root = argv[1];
  const auto libs = ReadTable(argv[2]);
  if (libs.empty()) {
    std::cerr << "checkdeps: empty layer table " << argv[2] << "\n";
    return 2;
  }
  std::map<std::string, const Library*> byName;
  for (const auto& lib : libs) byName[lib.name] = &lib;

  std::set<std::pair<std::string, std::string>> baseline;
  {
    std::ifstream in(argv[3]);
    std::string file, inc;
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      if (words >> file >> inc) baseline.insert({file, inc});
    }
  }

  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> files;
  for (const char* top : {"src", "apps", "tools"}) {
    if (!fs::exists(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const auto ext = entry.path().extension();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
        files.push_back(fs::relative(entry.path(), root).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  const std::set<std::string> known(files.begin(), files.end());

  checkdeps::Circles circles;

  int violations = 0;
  std::set<std::pair<std::string, std::string>> used;
  for (const auto& file : files) {
    const Library* from = Owner(libs, file);
    if (!from) continue;  // a file of no library (a tool's own sources outside the table)
    circles.AddFile(from->name, file);
    const auto reach = Reach(byName, from->name);
    std::ifstream in(root / file);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
      ++lineNo;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string inc = m[1];
      const Library* to = Owner(libs, "src/" + inc);
      if (!to) to = Owner(libs, "proto/" + inc);
      if (to == from && known.count("src/" + inc)) circles.AddTie(from->name, file, "src/" + inc);
      if (!to || to == from || reach.count(to->name)) continue;
      if (baseline.count({file, inc})) {
        used.insert({file, inc});
        continue;
      }
      std::cout << file << ":" << lineNo << ": includes \"" << inc << "\": " << from->name << " may not depend on "
                << to->name << "\n";
      ++violations;
    }
  }
  int stale = 0;
  for (const auto& entry : baseline) {
    if (used.count(entry)) continue;
    std::cout << "baseline line no longer needed, remove it: " << entry.first << " " << entry.second << "\n";
    ++stale;
  }
  std::map<std::string, size_t> bounds;
  {
    std::ifstream in(argv[4]);
    if (!in) {
      std::cerr << "checkdeps: cannot read the circle baseline " << argv[4] << "\n";
      return 2;
    }
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      std::string name;
      size_t units = 0;
      if (words >> name >> units) bounds[name] = units;
    }
  }
  int grown = 0;
  for (const auto& [name, circle] : circles.Largest()) {
    const auto it = bounds.find(name);
    const size_t bound = it == bounds.end() ? 1 : it->second;
    if (circle.size() > bound) {
      std::cout << name << ": the largest circle has " << circle.size() << " class units, past its baseline of "
                << bound << ":";
      for (const auto& unit : circle) std::cout << " " << unit;
      std::cout << "\n";
      ++grown;
    } else if (circle.size() < bound) {
      std::cout << name << ": the largest circle has " << circle.size() << " class units, below its baseline of "
                << bound << ": lower it\n";
    }
  }
  std::cout << "checkdeps: " << files.size() << " files, " << violations << " include(s) out of order, "
            << used.size() << " tolerated by the baseline, " << stale << " stale baseline line(s), " << grown
            << " circle(s) past their baseline\n";
  return violations == 0 && stale == 0 && grown == 0 ? 0 : 1;
}
