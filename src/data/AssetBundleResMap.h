#pragma once
// A path-to-asset map over one bundle, by a package description (path TAB asset name per
// entry, "##time=" header). Owned by its user; main thread.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AssetBundle.h"

struct TextAsset;

class AssetBundleResMap {
 public:
  std::map<std::string, engine::AssetBundle::Asset, std::less<>> mapRes;

  // Empties the map, then maps every listed asset of `asb`; the bundle container carries no
  // name, so the caller names it for the build-date line.
  void ParseAssetBundleByPackgeDef(const engine::AssetBundle* asb, const TextAsset* taConf,
                                   std::string_view sBundleName = {});
  const engine::AssetBundle::Asset* GetResByPath(std::string_view sPath) const;
  std::vector<const engine::AssetBundle::Asset*> GetAllResForDir(std::string sDir) const;
  bool IsAssetBundleReady() const { return !mapRes.empty(); }
};
