#pragma once
// Effect templates by resource path: through the index of the effect base bundle
// ("EffectPackageDesc": path, bundle, resource name) from one bundle file per effect group
// (opened once and kept for the process), else the packaged resource at the path. Loaded
// effects are cached with a flag until Clear; a lookup gives none for an effect that the
// power-save effect settings thin out. Also keeps the public effects to preload per NPC
// (configuration text "PubEffect"). Process-wide single instance, made on first use; main
// thread.
//
// Thinning reads the effect template's root components of the types "EfShowConfig"
// (field "m_CanOptimizeSceneEffect") and "EfObjOnce" or a one-shot kind built on it (field
// "CanOptimizeOtherEffect");
// a template built by code is never thinned.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "platform/engine/AssetBundle.h"

namespace engine {
class Template;
}

class EffectResourceMgr : public Singleton<EffectResourceMgr> {
 public:
  static constexpr int32_t FLAG_CLEAR_ON_LOAD = 1;

  struct ResIndexItem {
    std::string sBundle;
    std::string sResName;
  };
  struct ResNode {
    int32_t flag = 0;
    std::shared_ptr<engine::Template> go;
  };
  struct PubEffGroup {
    std::vector<std::string> lstPubEff;
  };

  std::map<std::string, ResIndexItem, std::less<>> mapResIndex;
  std::map<std::string, std::unique_ptr<engine::AssetBundle>, std::less<>> mapBundleCache;
  std::map<std::string, ResNode, std::less<>> mapEffectPrefabs;
  std::unique_ptr<engine::AssetBundle> arBaseRes;  // the effect base bundle, kept whole
  std::map<int32_t, PubEffGroup> mapPubEff;

  EffectResourceMgr();

  bool IsBaseBundleLoaded() const { return arBaseRes != nullptr; }
  void LoadBaseBundle(std::unique_ptr<engine::AssetBundle> ab);
  std::shared_ptr<engine::Template> GetEffectPrefab(std::string_view sFile) {
    return GetEffectPrefab(sFile, FLAG_CLEAR_ON_LOAD);
  }
  std::shared_ptr<engine::Template> GetEffectPrefab(std::string_view sFile, int32_t flag);
  bool CheckCanShow(const engine::Template& obj) const;
  // Adds an entry unless the path is indexed.
  void AppendResIndex(std::string sIndex, std::string sBundle, std::string sResName);
  const PubEffGroup* GetPubEffByNPCIdx(int32_t idx) const;
  // 0 drops every cached effect; otherwise those whose flag shares a bit with `flag`.
  void Clear(int32_t flag);
  // Replaces the public-effect groups with those of a "PubEffect" text.
  void LoadPubEffConf(std::string_view text);
};
