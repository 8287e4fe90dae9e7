#pragma once
// The machine store: the text assets of the machine bundle ("conan.bytes"), one JSON
// document per machine named by the asset, and the configurations parsed from them, cached
// by name until the bundle's texts are replaced. GetConfig raises for a malformed document
// (nothing is cached then). Single instance, main thread.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "data/ConfTextMgr.h"
#include "scene/MachineConfig.h"

namespace ActionNode {

class ConfANMgr : public ConfTextMgr, public Singleton<ConfANMgr> {
 public:
  using Singleton<ConfANMgr>::Instance;

  // Replacing the texts drops every parsed configuration: a reloaded bundle or a hot update
  // must not keep running the old graphs.
  void LoadAssetList(const engine::AssetBundle* asb);
  void SetAssetList(std::vector<TextAssetPtr> lst);

  std::shared_ptr<const MachineConfig> GetConfig(const std::string& name);
  std::shared_ptr<MachineConfig> _LoadConfig(const std::string& name) const;

  std::map<std::string, std::shared_ptr<const MachineConfig>, std::less<>> mapConf;
};

}  // namespace ActionNode
