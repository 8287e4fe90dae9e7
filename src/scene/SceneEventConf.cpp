#include "scene/SceneEventConf.h"

void SceneEventConf::SetConfig(std::shared_ptr<const Config::SceneEvent> conf_src) {
  dicEventForScene.clear();
  mConf = std::move(conf_src);
  if (!mConf) return;
  for (const Row& r : mConf->item()) {
    SceneEventConfForScene& g = dicEventForScene[r.scene()];
    g.scene = r.scene();
    g.events.push_back(&r);
  }
}

const SceneEventConf::SceneEventConfForScene* SceneEventConf::GetByScene(int32_t sceneidx) const {
  auto it = dicEventForScene.find(sceneidx);
  return it == dicEventForScene.end() ? nullptr : &it->second;
}
