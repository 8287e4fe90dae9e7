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
  if (shaders.empty() || !mShared.empty()) return;
  for (const std::string& n : shaders) {
    auto m = std::make_shared<Material>(Shader::Find(n));
    m->name = n;
    mShared.push_back(std::move(m));
  }
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  if (!mInstanced) {
    for (auto& m : mShared)
      if (m) m = std::make_shared<Material>(*m);
    mInstanced = true;
  }
  return mShared;
}

}  // namespace engine
