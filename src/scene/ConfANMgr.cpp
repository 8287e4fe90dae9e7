/*
 * Parses a machine's configuration on its first request and shares that one object with later
 * callers.
 */
#include "scene/ConfANMgr.h"

namespace ActionNode {

void ConfANMgr::LoadAssetList(const engine::AssetBundle* asb) {
  // Drops only the cache's references; a caller still holding a configuration keeps it alive.
  mapConf.clear();
  ConfTextMgr::LoadAssetList(asb);
}

void ConfANMgr::SetAssetList(std::vector<TextAssetPtr> lst) {
  mapConf.clear();
  ConfTextMgr::SetAssetList(std::move(lst));
}

std::shared_ptr<const MachineConfig> ConfANMgr::GetConfig(const std::string& name) {
  if (auto it = mapConf.find(name); it != mapConf.end()) return it->second;
  std::shared_ptr<MachineConfig> conf = _LoadConfig(name);
  // A name without text is not remembered, so the next request looks it up again.
  if (conf) mapConf.emplace(name, conf);
  return conf;
}

std::shared_ptr<MachineConfig> ConfANMgr::_LoadConfig(const std::string& name) const {
  TextAssetPtr ta = GetConfigText(name);
  if (!ta) return nullptr;
  auto conf = std::make_shared<MachineConfig>();
  conf->Deserialize(Json::parse(ta->text));
  return conf;
}

}  // namespace ActionNode
