#pragma once
// The result forms as the result bundle ships them, read from the source tree, for the tests
// of the forms that deal cards.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace cardfliptest {

inline std::map<std::string, std::string> ShippedResultTemplates() {
  std::map<std::string, std::string> out;
  const std::filesystem::path dir = std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles/UIBattleResult";
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".prefab") continue;
    std::ifstream in(e.path());
    std::stringstream s;
    s << in.rdbuf();
    out[e.path().stem().string()] = s.str();
  }
  return out;
}

}  // namespace cardfliptest
