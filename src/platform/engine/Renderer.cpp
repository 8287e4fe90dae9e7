/*
 * Fills the name tables for shaders and property ids on first use, and gives a renderer its
 * materials: Awake makes them from the template's shader names, and materials() later swaps the
 * shared ones for copies.
 */
#include "platform/engine/Renderer.h"

#include <map>

namespace engine {

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  static std::map<std::string, std::shared_ptr<Shader>, std::less<>> table;
  auto it = table.find(name);
  if (it != table.end()) return it->second;
  auto s = std::make_shared<Shader>();
  s->name = std::string(name);
  table.emplace(s->name, s);
  return s;
}

void Renderer::Awake() {
  // Materials set before Awake win over the template's names.
  if (shaders.empty() || !mShared.empty()) return;
  for (const std::string& n : shaders) {
    auto m = std::make_shared<Material>(Shader::Find(n));
    m->name = n;
    if (tintColor.a >= 0) m->SetColor("_TintColor", tintColor);
    if (mainColor.a >= 0) m->SetColor("_Color", mainColor);
    mShared.push_back(std::move(m));
  }
}

int MaterialPropertyBlock::PropertyToID(std::string_view name) {
  static std::map<std::string, int, std::less<>> ids;
  auto it = ids.find(name);
  if (it != ids.end()) return it->second;
  // Ids count up from 1 in order of first request, so they depend on call order.
  const int id = static_cast<int>(ids.size()) + 1;
  ids.emplace(std::string(name), id);
  return id;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  // Copies replace the entries in place, so sharedMaterials() returns them too from then on.
  if (!mInstanced) {
    for (auto& m : mShared)
      if (m) m = std::make_shared<Material>(*m);
    mInstanced = true;
  }
  return mShared;
}

}  // namespace engine
