/*
 * Hands out shared effect batches, making each on its first request and finding it by name
 * afterwards. The three getters differ only in component type and map, and ClearAll releases
 * whatever is still alive before it empties the maps.
 */
#include "fx/BatchPSMgr.h"

#include "core/LogMgr.h"
#include "data/EffectResourceMgr.h"
#include "fx/batch/BatchPS.h"
#include "fx/batch/BatchedSprite.h"
#include "platform/engine/Engine.h"

namespace {

// A failed request stores nothing, so the next one for the same name tries the template again.
template <class T>
T* GetOrMakeBatch(std::map<std::string, engine::Handle<T>, std::less<>>& map, std::string_view name) {
  // An entry whose handle has gone empty counts as missing; the new batch then overwrites it
  // through insert_or_assign.
  if (auto it = map.find(name); it != map.end() && it->second) return it->second.Get();
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return nullptr;
  auto tpl = EffectResourceMgr::Instance().GetEffectPrefab("Prefab/Effect/batch/" + std::string(name));
  if (!tpl) return nullptr;
  engine::GameObject* go = eng->Instantiate(tpl);
  if (!go) return nullptr;
  T* batch = go->GetComponent<T>();
  if (!batch) {
    eng->Destroy(go);  // not a batch of this kind: nothing keeps it
    return nullptr;
  }
  map.insert_or_assign(std::string(name), engine::Handle<T>(batch));
  LogMgr::Log(LogMgr::LOG_FUNCTION, "Effect batch made:" + std::string(name));
  return batch;
}

}  // namespace

BatchPS_Local* BatchPSMgr::GetPS_Local(std::string_view name) { return GetOrMakeBatch(mapPSLocal, name); }
BatchPS_World* BatchPSMgr::GetPS_World(std::string_view name) { return GetOrMakeBatch(mapPSWorld, name); }
BatchedSprite* BatchPSMgr::GetBatchedSprite(std::string_view name) { return GetOrMakeBatch(mapSpriteBatch, name); }

void BatchPSMgr::ClearAll() {
  for (auto& [name, b] : mapPSLocal)
    if (b) b->Release();
  for (auto& [name, b] : mapPSWorld)
    if (b) b->Release();
  for (auto& [name, b] : mapSpriteBatch)
    if (b) b->Release();
  mapPSLocal.clear();
  mapPSWorld.clear();
  mapSpriteBatch.clear();
}
