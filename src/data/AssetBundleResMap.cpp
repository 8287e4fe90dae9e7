/*
 * Turns a bundle and its package description into a sorted path map that the two lookups read; the
 * pointers they return point into that map, so the next parse ends them.
 */
#include "data/AssetBundleResMap.h"

#include "core/LogMgr.h"
#include "data/ConfTextMgr.h"
#include "data/PackageDesc.h"

void AssetBundleResMap::ParseAssetBundleByPackgeDef(const engine::AssetBundle* asb, const TextAsset* taConf,
                                                    std::string_view sBundleName) {
  mapRes.clear();
  if (!taConf) return;
  PackageDesc d = PackageDesc::Parse(taConf->text, 2);
  if (!d.sBuildTime.empty())
    LogMgr::Log(LogMgr::LOG_FUNCTION, std::string(sBundleName) + " Package Build Date=" + d.sBuildTime);
  if (!asb) return;
  // A listed asset that the bundle lacks is skipped, and a path listed twice keeps the later one
  // found.
  for (auto& e : d.arEntry)
    if (const engine::AssetBundle::Asset* a = asb->Find(e[1])) mapRes[e[0]] = *a;
}

const engine::AssetBundle::Asset* AssetBundleResMap::GetResByPath(std::string_view sPath) const {
  auto it = mapRes.find(sPath);
  return it == mapRes.end() ? nullptr : &it->second;
}

std::vector<const engine::AssetBundle::Asset*> AssetBundleResMap::GetAllResForDir(std::string sDir) const {
  // The closing slash limits the match to whole folder names: "Icon" becomes "Icon/", which takes
  // "Icon/a" but not "IconBig/a".
  if (sDir.empty() || sDir.back() != '/') sDir += '/';
  std::vector<const engine::AssetBundle::Asset*> out;
  for (const auto& [path, asset] : mapRes)
    if (path.compare(0, sDir.size(), sDir) == 0) out.push_back(&asset);
  return out;
}
