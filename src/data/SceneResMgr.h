#pragma once
// Scene models by resource path, through the index of the map base bundle
// ("MapPackageDesc": path, bundle, resource name); model bundles are opened for a load or
// a preload run and unloaded right after (the models taken from them stay). Preloaded
// models are cached until the next release. ResRelease is the clean-up of every scene
// change. Process-wide single instance; main thread.
//
// Bundles hold templates under their names without a file ending (the bundle tool drops
// it), so a model's asset name is its resource name.
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "platform/engine/AssetBundle.h"

namespace engine {
class Template;
}

class SceneResMgr : public Singleton<SceneResMgr> {
 public:
  struct ResPath {
    std::string sIndex;
    std::string sBundle;
    std::string sResName;
  };

  // The process root's clean-up that closes ResRelease; assigned by the process wiring.
  static inline std::function<void()> fnGCAtChangeScene;

  std::map<std::string, ResPath, std::less<>> mapRes;
  std::map<std::string, std::shared_ptr<engine::Template>, std::less<>> mapCachedModel;
  std::unique_ptr<engine::AssetBundle> arMapBase;  // the map base bundle, kept whole

  bool IsBaseBundleLoaded() const { return arMapBase != nullptr; }
  void LoadBaseBundle(std::unique_ptr<engine::AssetBundle> ab);
  // Loads and caches the models of the paths; paths of one bundle in a row share one opening.
  void CacheLoadScenePrefab(const std::vector<std::string>& arRes);
  // A cached model, else loaded (not cached); none without an index entry.
  std::shared_ptr<engine::Template> LoadSceneModel(std::string_view sRes);
  void ReleaseModelCache() { mapCachedModel.clear(); }

  // The atlas cache, the audio cache, the model cache, every cached effect, then the
  // process's collection step.
  static void ResRelease();
};
