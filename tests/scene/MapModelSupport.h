#pragma once
// The scene model a fight or town loads: one template in its packaged map bundle, and the map
// index naming it "Map/<name>" in bundle "map_<name>", loaded as the login view loads it.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/AssetBundle.h"
#include "data/SceneResMgr.h"

namespace scenetest {

inline void ShipMapModel(const std::filesystem::path& dataDir, const std::string& name, const std::string& json) {
  std::string bundle = "map_" + name;
  std::transform(bundle.begin(), bundle.end(), bundle.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  engine::AssetBundleWriter w;
  w.Add(name, engine::AssetKind::Template, json);
  const auto dir = dataDir / "Resources" / "Bundles" / "android";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / (bundle + ".bytes"), std::ios::binary) << w.Finish();
  engine::AssetBundleWriter base;
  base.Add("MapPackageDesc", engine::AssetKind::Text, "##time=2026-12-01\nMap/" + name + "\t" + bundle + "\t" + name + "\n");
  SceneResMgr::Instance().LoadBaseBundle(engine::AssetBundle::LoadFromMemory(base.Finish(), nullptr));
}

}  // namespace scenetest
