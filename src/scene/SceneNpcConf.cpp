#include "scene/SceneNpcConf.h"

void SceneNpcConf::SetConfig(std::shared_ptr<const Config::SceneNPC> conf_src) {
  mNpcBySceneId.clear();
  mConf = std::move(conf_src);
  if (!mConf) return;
  for (const Row& r : mConf->item()) {
    SceneNpcConfInScene& g = mNpcBySceneId[r.scene()];
    g.scene = r.scene();
    g.npcs.push_back(&r);
  }
}

const SceneNpcConf::SceneNpcConfInScene* SceneNpcConf::GetSceneNPCConf(int32_t scene_idx) const {
  auto it = mNpcBySceneId.find(scene_idx);
  return it == mNpcBySceneId.end() ? nullptr : &it->second;
}

const SceneNpcConf::Row* SceneNpcConf::GetNPC(int32_t scene_idx, int32_t sn) const {
  if (const auto* g = GetSceneNPCConf(scene_idx))
    for (const Row* r : g->npcs)
      if (r->serial() == sn) return r;
  return nullptr;
}

std::optional<std::vector<const SceneNpcConf::Row*>> SceneNpcConf::GetNPCGroup(int32_t scene_idx, int32_t group) const {
  const auto* g = GetSceneNPCConf(scene_idx);
  if (!g) return std::nullopt;
  std::vector<const Row*> out;
  for (const Row* r : g->npcs)
    if (r->group_id() == group) out.push_back(r);
  return out;
}
