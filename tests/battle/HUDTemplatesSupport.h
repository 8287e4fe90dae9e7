#pragma once
// The shipped templates of the battle HUD's components bundle, read from the source tree, for
// the fights' tests that ship them as the fight's bundle.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace hudtest {

// Every template (.prefab) of a shipped bundle folder under data-src/ui/bundles, by asset name.
inline std::map<std::string, std::string> ShippedBundleTemplates(const std::string& bundle) {
  std::map<std::string, std::string> out;
  const std::filesystem::path dir = std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles" / bundle;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".prefab") continue;
    std::ifstream in(e.path());
    std::stringstream s;
    s << in.rdbuf();
    out[e.path().stem().string()] = s.str();
  }
  return out;
}

inline std::map<std::string, std::string> ShippedHUDTemplates() { return ShippedBundleTemplates("UIBattleComponents"); }

// A UI root of 720 units with its UI camera on layer 5, as a scene file's object.
inline constexpr const char* kHUDRootObject = R"({"name": "UIRoot", "layer": 5,
  "components": [{"type": "widgets.Root", "fields": {"manualHeight": 720}}],
  "children": [{"name": "GUI", "layer": 5, "components": [{"type": "widgets.Camera", "fields": {"orthographicSize": 1}}],
    "children": [{"name": "Anchor_Center_Up", "layer": 5}]}]})";

}  // namespace hudtest
