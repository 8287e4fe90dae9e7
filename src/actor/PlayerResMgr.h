#pragma once
// Character resources: the five object templates every character build starts from, and the
// models, animation sets, weapons, wings, pets and mounts of the per-group bundles, each
// loaded once per kind and resource name and kept until a clearing operation. One engine
// component on the persistent object "PlayerResMgr". Main thread only; loads are
// synchronous. A missing or refused bundle or asset is logged on LOG_DEBUG and gives a
// request without result; nothing throws.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

class PlayerRootMotionCurveMapForAct;

class PlayerResMgr : public engine::Component {
 public:
  enum class eLoadType : int {
    none = 0, hero_model = 1, hero_anm = 2, npc_model = 3, npc_anm = 4, weapon = 5, wing = 6, pet = 7, ride = 8
  };

  // The answer to a load; oResult is null when nothing was found.
  struct LoadRequest {
    eLoadType eType = eLoadType::none;
    std::string sGroup;
    std::string sResFile;
    std::shared_ptr<engine::Template> oResult;
  };

  using TemplateMap = std::map<std::string, std::shared_ptr<engine::Template>, std::less<>>;

  PlayerResMgr();
  ~PlayerResMgr() override;

  // Once: creates "PlayerResMgr", kept across scene loads, with this component.
  static void Init();
  // The one instance; null before Init or after its object is gone.
  static PlayerResMgr* Cur();

  // Keeps every asset of the character base bundle.
  void LoadBaseBundle(const engine::AssetBundle* bundle);
  bool IsBaseBundleLoaded() const { return mBaseLoaded; }

  // None for a kind outside 1..8; otherwise a request whose result may be null.
  std::optional<LoadRequest> LoadRes(int eType, const std::string& sGroup, const std::string& sResFile);
  std::optional<LoadRequest> LoadRes(eLoadType eType, const std::string& sGroup, const std::string& sResFile) {
    return LoadRes(static_cast<int>(eType), sGroup, sResFile);
  }

  // The cached bundle of that name, else the bundle file "<name>.bytes" (not deciphered),
  // cached when it opens. Null when it does not open or the name is refused.
  std::shared_ptr<engine::AssetBundle> LoadBundle(const std::string& sName);
  // Drops the bundle from the cache; templates taken from it stay usable.
  void UnloadBundle(const std::shared_ptr<engine::AssetBundle>& bundle);
  void ClearAssetBundles();
  // Bundles, then every template cache but wings and mounts, then the root-motion cache.
  void ClearAllCacheOnGC();

  // The cache of a kind; null for a kind outside 1..8.
  TemplateMap* CacheOf(int eType);
  // Bundle prefix and asset name inside the bundle, by kind.
  static std::string_view BundlePrefix(int eType);
  static std::string AssetName(int eType, const std::string& sGroup, const std::string& sResFile);

  static inline PlayerResMgr* _inst = nullptr;

  std::shared_ptr<engine::Template> pfPlayer;
  std::shared_ptr<engine::Template> pfLobbyNPC;
  std::shared_ptr<engine::Template> pfUIPlayer;
  std::shared_ptr<engine::Template> pfPetMain;
  std::shared_ptr<engine::Template> pfRideMain;

  std::vector<engine::AssetBundle::Asset> arResBase;

  TemplateMap mapHeroModelPrefab;
  TemplateMap mapHeroAnmPrefab;
  TemplateMap mapNPCModelPrefab;
  TemplateMap mapNPCAnmPrefab;
  TemplateMap mapWeaponPrefab;
  TemplateMap mapWingPrefab;
  TemplateMap mapPetPrefab;
  TemplateMap mapRidePrefab;

  std::map<std::string, std::shared_ptr<engine::AssetBundle>, std::less<>> mapBundle;
  std::map<int, std::shared_ptr<PlayerRootMotionCurveMapForAct>> mapRootMotionConf;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool mBaseLoaded = false;
};
