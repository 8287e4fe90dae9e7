/*
 * Serves character templates through two layers of cache: opened bundles by name, and templates by
 * kind and resource name. LoadRes asks the template map of the kind first, then LoadBundle, which
 * looks in mapBundle before it opens a file; what is found is stored on the way back. CacheOf,
 * BundlePrefix and AssetName turn the kind number into a map, a bundle name and an asset name, so
 * a new kind needs a case in the first two, and in the third if its asset name differs from the
 * resource name. Cur gives an instance only after Awake has set _inst.
 */
#include "actor/PlayerResMgr.h"

#include "actor/act/PlayerRootMotionCalc.h"
#include "core/LogMgr.h"
#include "data/BundleUtils.h"
#include "platform/engine/Engine.h"

PlayerResMgr::PlayerResMgr() = default;
PlayerResMgr::~PlayerResMgr() {
  // Only the published instance clears the pointer, so the end of an older one leaves its
  // successor in place.
  if (_inst == this) _inst = nullptr;
}

void PlayerResMgr::Init() {
  engine::Engine* eng = engine::Engine::Current();
  // Without a current engine nothing is created, and while an instance lives a further call does
  // nothing.
  if (!eng || Cur()) return;
  engine::GameObject* go = eng->CreateGameObject("PlayerResMgr");
  eng->DontDestroyOnLoad(go);
  go->AddComponent<PlayerResMgr>();
}

// The IsDestroyed test covers a component already destroyed while _inst still points to it.
PlayerResMgr* PlayerResMgr::Cur() { return _inst && !_inst->IsDestroyed() ? _inst : nullptr; }

void PlayerResMgr::Awake() {
  _inst = this;
  engine::Resources& res = engine().resources();
  // The resource path may hold something other than an object template; only a template counts.
  pfPlayer = res.LoadTemplate("Prefab/Player/Player");
  pfLobbyNPC = res.LoadTemplate("Prefab/Player/LobbyNPC");
  pfUIPlayer = res.LoadTemplate("Prefab/Player/PlayerGUI");
  pfPetMain = res.LoadTemplate("Prefab/Player/Pet");
  pfRideMain = res.LoadTemplate("Prefab/Player/Ride");
}

void PlayerResMgr::OnDestroy() {
  if (_inst == this) _inst = nullptr;
}

void PlayerResMgr::LoadBaseBundle(const engine::AssetBundle* bundle) {
  if (!bundle) return;
  // Starting from an empty list keeps a second load from doubling the assets. A null bundle has
  // returned above and leaves list and flag as they were.
  arResBase.clear();
  for (const std::string& name : bundle->GetAllAssetNames())
    if (const engine::AssetBundle::Asset* a = bundle->Find(name)) arResBase.push_back(*a);
  mBaseLoaded = true;
}

// The enum is based on int, so the cast is valid for any number; 0, 9 or a negative one reaches
// the default and gives null.
PlayerResMgr::TemplateMap* PlayerResMgr::CacheOf(int eType) {
  switch (static_cast<eLoadType>(eType)) {
    case eLoadType::hero_model: return &mapHeroModelPrefab;
    case eLoadType::hero_anm: return &mapHeroAnmPrefab;
    case eLoadType::npc_model: return &mapNPCModelPrefab;
    case eLoadType::npc_anm: return &mapNPCAnmPrefab;
    case eLoadType::weapon: return &mapWeaponPrefab;
    case eLoadType::wing: return &mapWingPrefab;
    case eLoadType::pet: return &mapPetPrefab;
    case eLoadType::ride: return &mapRidePrefab;
    default: return nullptr;
  }
}

std::string_view PlayerResMgr::BundlePrefix(int eType) {
  switch (static_cast<eLoadType>(eType)) {
    case eLoadType::hero_model: return "PlayerModel";
    case eLoadType::hero_anm: return "PlayerAnm";
    case eLoadType::npc_model: return "PlayerNPC";
    case eLoadType::npc_anm: return "PlayerNPCAnm";
    case eLoadType::weapon: return "PlayerWeapon";
    case eLoadType::wing: return "PlayerWing";
    case eLoadType::pet: return "PlayerPet";
    case eLoadType::ride: return "PlayerRide";
    default: return "";
  }
}

// Both animation kinds end in _fp but on different stems: for group "12" and resource "1001",
// hero_anm gives "1001_fp", npc_anm "12_fp" and weapon plain "1001".
std::string PlayerResMgr::AssetName(int eType, const std::string& sGroup, const std::string& sResFile) {
  switch (static_cast<eLoadType>(eType)) {
    case eLoadType::hero_anm: return sResFile + "_fp";
    case eLoadType::npc_anm: return sGroup + "_fp";
    default: return sResFile;
  }
}

std::optional<PlayerResMgr::LoadRequest> PlayerResMgr::LoadRes(int eType, const std::string& sGroup,
                                                             const std::string& sResFile) {
  TemplateMap* cache = CacheOf(eType);
  if (!cache) return std::nullopt;
  LoadRequest req;
  req.eType = static_cast<eLoadType>(eType);
  req.sGroup = sGroup;
  req.sResFile = sResFile;
  // A hit needs no bundle, so a template stays available here after its bundle has left mapBundle.
  if (auto it = cache->find(sResFile); it != cache->end()) {
    req.oResult = it->second;
    return req;
  }
  // This only warns; the load goes on and runs synchronously within the scene.
  if (engine().scenes().GetActiveScene().name == "PVE")
    LogMgr::LogWarning(LogMgr::LOG_DEBUG, "Load RolePrefab in battle:" + sResFile);
  // Kind weapon with group "12" asks for "PlayerWeapon12", opened as "PlayerWeapon12.bytes".
  std::shared_ptr<engine::AssetBundle> bundle = LoadBundle(std::string(BundlePrefix(eType)) + sGroup);
  if (!bundle) {
    LogMgr::LogWarning(LogMgr::LOG_DEBUG, "PlBundle cant be opened:" + sGroup);
    return req;
  }
  std::string err;
  req.oResult = bundle->LoadTemplate(AssetName(eType, sGroup, sResFile), &err);
  // Only a found template is stored, so a failed load is tried again on the next call.
  if (req.oResult) (*cache)[sResFile] = req.oResult;
  else LogMgr::LogWarning(LogMgr::LOG_DEBUG, "PlBundle cant be opened:" + sGroup + "," + sResFile);
  return req;
}

std::shared_ptr<engine::AssetBundle> PlayerResMgr::LoadBundle(const std::string& sName) {
  if (auto it = mapBundle.find(sName); it != mapBundle.end()) {
    // An entry that holds no bundle is dropped and the file is opened anew.
    if (it->second) return it->second;
    mapBundle.erase(it);
  }
  // BundleUtils refuses names that leave the bundle folders (table text builds them).
  std::shared_ptr<engine::AssetBundle> b = BundleUtils::BundleFromFile(sName + ".bytes", false);
  if (b) mapBundle[sName] = b;
  return b;
}

void PlayerResMgr::UnloadBundle(const std::shared_ptr<engine::AssetBundle>& bundle) {
  if (!bundle) return;
  // Compares the bundle itself and not a name, so every entry that refers to it goes.
  std::erase_if(mapBundle, [&](const auto& kv) { return kv.second == bundle; });
}

void PlayerResMgr::ClearAssetBundles() { mapBundle.clear(); }

// Later loads refill the cleared maps on demand. The templates from Awake and the list arResBase
// stay as well, since LoadRes would not bring them back.
void PlayerResMgr::ClearAllCacheOnGC() {
  ClearAssetBundles();
  mapHeroModelPrefab.clear();
  mapHeroAnmPrefab.clear();
  mapNPCModelPrefab.clear();
  mapNPCAnmPrefab.clear();
  mapWeaponPrefab.clear();
  mapPetPrefab.clear();
  mapRootMotionConf.clear();
  // Wing and mount templates are kept.
}
