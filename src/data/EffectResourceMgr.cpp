/*
 * Resolves effect names to templates and decides whether the current settings let them show. A
 * name is looked up among the loaded templates, then in an index that leads to a bundle and an
 * asset name; only a name outside the index is asked of the packaged resources. The constructor
 * seeds the index, and the base bundle's description extends or overrides it. Loaded templates
 * carry a flag by which they can be cleared, while opened bundles stay cached.
 */
#include "data/EffectResourceMgr.h"

#include <charconv>

#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "data/PackageDesc.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

namespace {

// The root component of a JSON template with that type name, or null.
const nlohmann::json* RootComponent(const engine::Template& t, std::string_view type) {
  // Builder templates are left out before Json() is read, so CheckCanShow lets them through.
  if (t.IsBuilder()) return nullptr;
  auto comps = t.Json().find("components");
  if (comps == t.Json().end() || !comps->is_array()) return nullptr;
  for (const auto& c : *comps)
    if (c.is_object() && c.value("type", std::string()) == type) return &c;
  return nullptr;
}

bool FieldSet(const nlohmann::json* comp, const char* field) {
  if (!comp) return false;
  auto f = comp->find("fields");
  if (f == comp->end() || !f->is_object()) return false;
  auto v = f->find(field);
  return v != f->end() && v->is_boolean() && v->get<bool>();
}

}  // namespace

EffectResourceMgr::EffectResourceMgr() {
  for (const char* name : {"LoginGirl", "LoginMan", "UILoad", "UILoad_1", "UI_LoginEnter", "UI_Login_fire"})
    AppendResIndex(std::string("Prefab/Effect/Ui/") + name, "EffUI", name);
  // ConfigMgr is read only here, so it must be filled before this object is constructed.
  if (TextAssetPtr ta = ConfigMgr::Instance().GetConfigText("PubEffect")) LoadPubEffConf(ta->text);
}

void EffectResourceMgr::LoadPubEffConf(std::string_view text) {
  // From the lines "npc=7", "fire", "", "npc=7x" group 7 gets three entries: the blank line is
  // kept, and a header whose number doesn't parse in full is taken as text. Lines ahead of the
  // first header go to group 0.
  mapPubEff.clear();
  int32_t group = 0;
  size_t i = 0;
  while (i <= text.size()) {
    size_t end = text.find('\n', i);
    std::string_view line = text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool last = end == std::string_view::npos;
    i = last ? text.size() + 1 : end + 1;
    if (last && line.empty()) break;  // no line after the final line end
    if (line.substr(0, 4) == "npc=") {
      int32_t n = 0;
      auto num = line.substr(4);
      auto r = std::from_chars(num.data(), num.data() + num.size(), n);
      if (r.ec == std::errc() && r.ptr == num.data() + num.size()) {
        group = n;
        // Creates the group even if no line follows, so a lookup finds an empty group and not
        // null.
        mapPubEff[group];
        continue;
      }
    }
    mapPubEff[group].lstPubEff.emplace_back(line);
  }
}

void EffectResourceMgr::LoadBaseBundle(std::unique_ptr<engine::AssetBundle> ab) {
  if (!ab) return;
  arBaseRes = std::move(ab);
  auto text = arBaseRes->LoadText("EffectPackageDesc");
  if (!text) return;
  PackageDesc d = PackageDesc::Parse(*text, 3);
  if (!d.sBuildTime.empty()) LogMgr::Log(LogMgr::LOG_FUNCTION, "Eff Base Package Build Date=" + d.sBuildTime);
  // Unlike AppendResIndex this overwrites, so the bundle's description wins over the built-in
  // entries.
  for (auto& e : d.arEntry) mapResIndex[e[0]] = ResIndexItem{e[1], e[2]};
}

void EffectResourceMgr::AppendResIndex(std::string sIndex, std::string sBundle, std::string sResName) {
  mapResIndex.try_emplace(std::move(sIndex), ResIndexItem{std::move(sBundle), std::move(sResName)});
}

const EffectResourceMgr::PubEffGroup* EffectResourceMgr::GetPubEffByNPCIdx(int32_t idx) const {
  auto it = mapPubEff.find(idx);
  return it == mapPubEff.end() ? nullptr : &it->second;
}

bool EffectResourceMgr::CheckCanShow(const engine::Template& obj) const {
  if (ClientSettings::bCheckIgnoreSceneEffect) {
    // A template with this component is settled here: the second setting isn't consulted for it,
    // whichever way the field stands.
    if (const nlohmann::json* show = RootComponent(obj, "EfShowConfig"))
      return !FieldSet(show, "m_CanOptimizeSceneEffect");
  }
  if (!ClientSettings::bCheckIgnoreOtherEffect) return true;
  // The one-shot effect types: the base and the kinds built on it.
  for (const char* type : {"EfObjOnce", "EfObjDeath", "EfAct", "EfPet", "EfUIObj", "EfOverlay"})
    if (FieldSet(RootComponent(obj, type), "CanOptimizeOtherEffect")) return false;
  return true;
}

std::shared_ptr<engine::Template> EffectResourceMgr::GetEffectPrefab(std::string_view sFile, int32_t flag) {
  if (sFile.empty()) return nullptr;
  // Whether it may show is judged anew on each request, so a changed setting takes effect on
  // templates already loaded.
  if (auto it = mapEffectPrefabs.find(sFile); it != mapEffectPrefabs.end())
    return CheckCanShow(*it->second.go) ? it->second.go : nullptr;
  std::shared_ptr<engine::Template> t;
  if (auto idx = mapResIndex.find(sFile); idx != mapResIndex.end()) {
    const ResIndexItem& item = idx->second;
    engine::AssetBundle* ab = nullptr;
    if (auto b = mapBundleCache.find(item.sBundle); b != mapBundleCache.end()) ab = b->second.get();
    if (!ab) {
      auto opened = BundleUtils::BundleFromFile(item.sBundle + ".bytes", false);
      if (!opened) {
        LogMgr::LogError(LogMgr::LOG_FUNCTION, "EffBundle cant be opened:" + item.sBundle);
        return nullptr;
      }
      ab = (mapBundleCache[item.sBundle] = std::move(opened)).get();
    }
    std::string err;
    if (ab->Contains(item.sResName)) t = ab->LoadTemplate(item.sResName, &err);
    if (!t) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION,
                       TextFormat::Format("EffBundle cant be opened:{0},{1}", item.sBundle, item.sResName));
      return nullptr;
    }
  } else if (engine::Engine* e = engine::Engine::Current()) {
    t = e->resources().LoadTemplate(sFile);
  }
  if (!t) return nullptr;
  // Stored before the show check, so a hidden effect isn't loaded again. The flag of this first
  // load stays with the entry.
  mapEffectPrefabs[std::string(sFile)] = ResNode{flag, t};
  return CheckCanShow(*t) ? t : nullptr;
}

void EffectResourceMgr::Clear(int32_t flag) {
  if (flag == 0) {
    mapEffectPrefabs.clear();
    return;
  }
  // Flags are bits: Clear(2) drops entries flagged 2 or 3 and keeps 4, while entries flagged 0 go
  // only with Clear(0).
  std::erase_if(mapEffectPrefabs, [flag](const auto& kv) { return (kv.second.flag & flag) != 0; });
}
