/*
 * Loads scene models in two steps: mapRes turns a resource path into a bundle and a resource name,
 * then the template is taken from that bundle. LoadBaseBundle fills mapRes and has to run first,
 * as both loaders pass over uncached paths without an entry. CacheLoadScenePrefab fills
 * mapCachedModel, which LoadSceneModel tries before opening a bundle and ResRelease empties.
 */
#include "data/SceneResMgr.h"

#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/AudioResourceMgr.h"
#include "data/BundleUtils.h"
#include "data/EffectResourceMgr.h"
#include "data/PackageDesc.h"
#include "platform/engine/Template.h"
#include "data/AtlasCache.h"

void SceneResMgr::LoadBaseBundle(std::unique_ptr<engine::AssetBundle> ab) {
  if (!ab) return;
  // Kept even if the description text is missing, so IsBaseBundleLoaded can be true with no index.
  arMapBase = std::move(ab);
  auto text = arMapBase->LoadText("MapPackageDesc");
  if (!text) return;
  PackageDesc d = PackageDesc::Parse(*text, 3);
  if (!d.sBuildTime.empty()) LogMgr::Log(LogMgr::LOG_FUNCTION, "MapBasePackage Build Date=" + d.sBuildTime);
  // An entry with a known path replaces the earlier one; other entries stay.
  for (auto& e : d.arEntry) mapRes[e[0]] = ResPath{e[0], e[1], e[2]};
}

void SceneResMgr::CacheLoadScenePrefab(const std::vector<std::string>& arRes) {
  std::unique_ptr<engine::AssetBundle> open;
  std::string openName;
  for (const std::string& path : arRes) {
    if (mapCachedModel.count(path)) continue;
    auto idx = mapRes.find(path);
    if (idx == mapRes.end()) continue;
    const ResPath& rp = idx->second;
    // Bundles in the order A, A, B, A mean three openings, so grouping the paths by bundle saves
    // work.
    if (!open || openName != rp.sBundle) {
      open = BundleUtils::BundleFromFile(rp.sBundle + ".bytes", false);
      openName = rp.sBundle;
    }
    if (!open) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "MapBundle cant be opened:" + rp.sBundle);
      openName.clear();  // try again for the next path
      continue;
    }
    std::shared_ptr<engine::Template> t;
    if (open->Contains(rp.sResName)) t = open->LoadTemplate(rp.sResName);
    if (t) mapCachedModel[path] = std::move(t);
    else LogMgr::LogError(LogMgr::LOG_FUNCTION, TextFormat::Format("MapBundle cant be opened:{0},{1}", rp.sBundle, rp.sResName));
  }
}

std::shared_ptr<engine::Template> SceneResMgr::LoadSceneModel(std::string_view sRes) {
  if (auto it = mapCachedModel.find(sRes); it != mapCachedModel.end()) return it->second;
  auto idx = mapRes.find(sRes);
  if (idx == mapRes.end()) return nullptr;
  const ResPath& rp = idx->second;
  auto ab = BundleUtils::BundleFromFile(rp.sBundle + ".bytes", false);
  if (!ab) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "MapBundle cant be opened:" + rp.sBundle);
    return nullptr;
  }
  std::shared_ptr<engine::Template> t;
  if (ab->Contains(rp.sResName)) t = ab->LoadTemplate(rp.sResName);
  if (!t) LogMgr::LogError(LogMgr::LOG_FUNCTION, TextFormat::Format("MapBundle cant be opened:{0},{1}", rp.sBundle, rp.sResName));
  return t;
}

void SceneResMgr::ResRelease() {
  AtlasCache::Instance().Clear();
  AudioResourceMgr::Instance().Clear();
  // Only the cache's references go; a model someone still holds stays alive.
  Instance().ReleaseModelCache();
  EffectResourceMgr::Instance().Clear(0);
  // Runs last, once the model cache has dropped its references.
  if (fnGCAtChangeScene) fnGCAtChangeScene();
}
