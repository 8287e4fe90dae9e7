/*
 * Serves atlas lookups from live instances first, then from a bundle, then from the packaged
 * templates. Each atlas made is parented to one inactive holder object and remembered through a
 * handle, so an entry whose object has gone is loaded again. Bundles stay open in their own map
 * between calls; clearing both maps leaves the holder and its instances in place.
 */
#include "data/AtlasCache.h"

#include <cctype>

#include "core/LogMgr.h"
#include "data/BundleUtils.h"
#include "platform/engine/AsciiLower.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Atlas.h"

engine::GameObject* AtlasCache::_Holder() {
  if (engine::GameObject* h = mHolder.Get()) return h;
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  engine::GameObject* h = e->CreateGameObject("AtlasCache");
  // Instances are parented here, and an inactive parent keeps them from being active in the scene.
  h->SetActive(false);
  mHolder = h;
  return h;
}

widgets::Atlas* AtlasCache::GetAtlas(std::string_view sAtlasName) {
  if (auto it = mAtlasCache.find(sAtlasName); it != mAtlasCache.end()) {
    if (widgets::Atlas* a = it->second.Get()) return a;
  }
  engine::Engine* e = engine::Engine::Current();
  engine::GameObject* holder = _Holder();
  if (!e || !holder) return nullptr;
  auto instantiate = [&](const std::shared_ptr<engine::Template>& t) -> widgets::Atlas* {
    if (!t) return nullptr;
    engine::GameObject* go = e->Instantiate(*t, holder->transform());
    if (!go) return nullptr;
    go->SetName(std::string(sAtlasName));
    widgets::Atlas* a = go->GetComponent<widgets::Atlas>();
    // An instance without the atlas component would otherwise stay under the holder with nothing
    // pointing to it.
    if (!a) e->DestroyImmediate(go);
    return a;
  };
  engine::AssetBundle* ab = nullptr;
  if (auto it = mapBundle.find(sAtlasName); it != mapBundle.end()) {
    // An empty entry must go first, since emplace leaves an existing key as it is and would hand
    // back the null.
    if (it->second) ab = it->second.get();
    else mapBundle.erase(it);
  }
  if (!ab) {
    auto opened = BundleUtils::BundleFromFile(std::string(BUNDLE_PREFIX) + engine::AsciiLower(sAtlasName) + ".bytes", false);
    if (opened) ab = mapBundle.emplace(std::string(sAtlasName), std::move(opened)).first->second.get();
  }
  widgets::Atlas* atlas = nullptr;
  if (ab) {
    std::string err;
    if (ab->Contains(sAtlasName)) atlas = instantiate(ab->LoadTemplate(sAtlasName, &err));
    if (!atlas) LogMgr::LogError(LogMgr::LOG_DEBUG, "Atlas not in its bundle:" + std::string(sAtlasName) + " " + err);
  } else {
    LogMgr::LogError(LogMgr::LOG_DEBUG, "Bundle cant be opened:" + std::string(sAtlasName));
  }
  // A bundle without the atlas falls back to the packaged copy too.
  if (!atlas) atlas = instantiate(e->resources().LoadTemplate("Object/GUI/Atlas/" + std::string(sAtlasName)));
  if (atlas) mAtlasCache[std::string(sAtlasName)] = atlas;
  return atlas;
}

void AtlasCache::Clear() {
  mAtlasCache.clear();
  mapBundle.clear();
}
