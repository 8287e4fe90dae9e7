#include "fx/hit/EffectPool.h"

bool EffectPool::Add(engine::GameObject* go) {
  if (!go) return false;
  if (static_cast<int>(lstEff.size()) > CountBudget) return false;
  lstEff.push_back(EffAndName{go->name(), go});
  return true;
}

engine::GameObject* EffectPool::GrabByName(std::string_view name) {
  for (auto it = lstEff.begin(); it != lstEff.end(); ++it) {
    if (it->name != name) continue;
    engine::GameObject* go = it->go.Get();
    lstEff.erase(it);
    // An entry whose object went with an old scene matches no longer; look further.
    if (go) return go;
    return GrabByName(name);
  }
  return nullptr;
}
