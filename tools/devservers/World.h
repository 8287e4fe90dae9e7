#pragma once
// The dev world's tables, read from text files (tools/devservers/world): a folder of rows per
// feature and option set, one protobuf text file per table. A table's rows are those of every
// folder whose options hold, in the order of the folder list (World.cpp).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace devservers {

struct Options;

// A world folder that does not read; its text has one "path:line:column: what" per fault.
class WorldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class World {
 public:
  // The world of a folder; each fault adds a line "path[:line:column]: what" to errors, and a
  // file with a fault adds no rows.
  static World Load(const std::filesystem::path& dir, std::vector<std::string>& errors);
  // The world of a folder, read once per process; throws WorldError when it has faults.
  static std::shared_ptr<const World> Shared(const std::filesystem::path& dir);
  // The world of the source tree, which the dev servers send.
  static std::filesystem::path SourceDir();

  // A table type's rows under the options, serialised; "" for none.
  std::string Rows(const Options& o, int32_t type) const;

 private:
  std::vector<std::map<int32_t, std::string>> mFolders;  // by the folder list: type → rows
};

}  // namespace devservers
