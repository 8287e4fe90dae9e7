/*
 * Holds handles to spawned effects until they end. RefPubEffect adds them to lstEffects; DoUpdate
 * first gathers the inactive or vanished ones in lstEffDestroy, then destroys and removes them, so
 * that lstEffects is not changed while it is being walked.
 */
#include "mode/BattlePubEffectContainer.h"

#include <algorithm>

#include "platform/engine/Engine.h"

BattlePubEffectContainer* BattlePubEffectContainer::FindOrCreate() {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return nullptr;
  engine::GameObject* go = eng->Find(kObjectName);
  if (!go) go = eng->CreateGameObject(kObjectName);
  BattlePubEffectContainer* c = go->GetComponent<BattlePubEffectContainer>();
  return c ? c : go->AddComponent<BattlePubEffectContainer>();
}

void BattlePubEffectContainer::RefPubEffect(engine::GameObject* go) {
  if (go) lstEffects.emplace_back(go);
}

void BattlePubEffectContainer::DoUpdate(float /*fTime*/) {
  engine::Engine& eng = engine();
  for (const auto& h : lstEffects)
    if (engine::GameObject* go = h.Get(); !go || !go->activeInHierarchy()) lstEffDestroy.push_back(h);
  for (const auto& h : lstEffDestroy) {
    if (engine::GameObject* go = h.Get()) eng.Destroy(go);
    // Compares the objects, not the handles, so entries whose object is already gone all match and
    // leave together.
    std::erase_if(lstEffects, [&](const auto& e) { return e.Get() == h.Get(); });
  }
  lstEffDestroy.clear();
}

void BattlePubEffectContainer::ForceClear() {
  engine::Engine& eng = engine();
  for (auto* list : {&lstEffects, &lstEffDestroy}) {
    for (const auto& h : *list)
      if (engine::GameObject* go = h.Get()) eng.Destroy(go);
    list->clear();
  }
}
