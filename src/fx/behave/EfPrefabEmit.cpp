/*
 * Runs one spawn cycle per enabling: OnEnable clears and sets the delay, Update counts time and
 * calls Emit, and the component sleeps once the count is reached. lstEmit holds handles to the
 * spawned objects so that ClearEmitted can destroy them.
 */
#include "fx/behave/EfPrefabEmit.h"

#include "data/EffectResourceMgr.h"
#include "platform/engine/Engine.h"

void EfPrefabEmit::RegisterFields(engine::ComponentTypeBuilder<EfPrefabEmit>& b) {
  b.Field("goPrefab", &EfPrefabEmit::goPrefab)
      .Field("EmitCount", &EfPrefabEmit::EmitCount)
      .Field("EmitDuration", &EfPrefabEmit::EmitDuration)
      .Field("EmitDelay", &EfPrefabEmit::EmitDelay)
      .Field("EmitSize", &EfPrefabEmit::EmitSize)
      .Field("RotMaxX", &EfPrefabEmit::RotMaxX)
      .Field("RotMaxY", &EfPrefabEmit::RotMaxY)
      .Field("RotMaxZ", &EfPrefabEmit::RotMaxZ);
}

void EfPrefabEmit::ClearEmitted() {
  for (auto& h : lstEmit)
    if (h) engine().Destroy(h.Get());
  lstEmit.clear();
  curCount = 0;
  // Undoes the SleepUpdate of a finished cycle; without it a second enabling would spawn nothing.
  WakeUpdate();
}

void EfPrefabEmit::OnEnable() {
  ClearEmitted();
  // The delay is a negative start value: with a delay of 1 and 2 objects over 1 second, the first
  // comes once 1.5 seconds have passed.
  fEllapsSinceLastEmit = -EmitDelay;
}

void EfPrefabEmit::Start() { fSecPerEmit = EmitCount > 0 ? EmitDuration / float(EmitCount) : 0.0f; }

void EfPrefabEmit::Update() {
  if (curCount >= EmitCount) {
    SleepUpdate();  // all emitted: nothing more until the emitter is enabled again
    return;
  }
  fEllapsSinceLastEmit += engine().time().deltaTime;
  if (fEllapsSinceLastEmit > fSecPerEmit) {
    fEllapsSinceLastEmit = 0;
    // Counted before the attempt, so a spawn that fails still uses up its turn and the cycle ends.
    ++curCount;
    Emit();
  }
}

void EfPrefabEmit::OnDisable() { ClearEmitted(); }

void EfPrefabEmit::Emit() {
  if (goPrefab.empty()) return;
  engine::Random& rnd = engine().random();
  const std::string& name = goPrefab[size_t(rnd.Range(0, static_cast<int>(goPrefab.size())))];
  auto tpl = EffectResourceMgr::Instance().GetEffectPrefab(name);
  engine::GameObject* go = tpl ? engine().Instantiate(tpl) : nullptr;
  if (!go) return;
  go->SetActive(true);
  go->transform()->SetParent(transform(), false);
  const float r1 = rnd.Range(-1.0f, 1.0f), r2 = rnd.Range(-1.0f, 1.0f), r3 = rnd.Range(-1.0f, 1.0f);
  // EmitSize is a half extent: an x of 2 places objects from -2 to 2 about the emitter.
  go->transform()->SetLocalPosition(engine::Vector3(r1 * EmitSize.x, r2 * EmitSize.y, r3 * EmitSize.z));
  const float r4 = rnd.Range(-1.0f, 1.0f), r5 = rnd.Range(-1.0f, 1.0f), r6 = rnd.Range(-1.0f, 1.0f);
  go->transform()->SetLocalEulerAngles(engine::Vector3(r4 * RotMaxX, r5 * RotMaxY, r6 * RotMaxZ));
  lstEmit.emplace_back(go);
}
