#pragma once
// The shipped post-effect object for tests: registers the packaged template
// "Prefab/EffectManager" from the sample data's source and runs the manager's Initialize, as
// start-up does with the packaged data folder.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fx/CEffectManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

namespace posttest {

inline std::string ShippedEffectManagerJson() {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/Resources/Prefab/EffectManager.json");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool ShipEffectManager(engine::Engine& eng) {
  std::string err;
  auto t = engine::Template::FromJson(ShippedEffectManagerJson(), &err);
  if (!t) return false;
  eng.resources().RegisterTemplate("Prefab/EffectManager", t);
  return CEffectManager::Initialize();
}

}  // namespace posttest
