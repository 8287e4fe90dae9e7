/*
 * Creates a widget's effect on demand, restarts it and gives its materials a render queue derived
 * from a panel. PlayEffect spawns a copy only when the handle is empty, starts it and applies the
 * queue at once; LateUpdate hides it when ended and follows later queue changes. ClearEffect
 * empties the handle, so the next play spawns afresh.
 */
#include "fx/ui/UIEffectObjSpawn.h"

#include "core/GameUtils.h"
#include "data/EffectResourceMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Panel.h"

namespace {

void SetQueue(engine::GameObject* go, int q) {
  for (engine::Renderer* r : go->GetComponents<engine::Renderer>())
    for (const auto& m : r->materials())
      if (m) m->SetRenderQueue(q);
}

// Inactive objects are switched on for the moment so their renderers are reached too.
void SetQueueDeep(engine::GameObject* go, int q) {
  // The former state is put back after the children are done, so an inactive object ends inactive.
  const bool was = go->activeSelf();
  go->SetActive(true);
  SetQueue(go, q);
  for (engine::Transform* ch : go->transform()->Children()) SetQueueDeep(ch->gameObject(), q);
  go->SetActive(was);
}

}  // namespace

void UIEffectObjSpawn::RegisterFields(engine::ComponentTypeBuilder<UIEffectObjSpawn>& b) {
  b.Field("sEffectPath", &UIEffectObjSpawn::sEffectPath)
      .Field("bAutoStartEffect", &UIEffectObjSpawn::bAutoStartEffect)
      .Field("plRenderQueueRef", &UIEffectObjSpawn::plRenderQueueRef)
      .FieldWith("eRenderQueueRefType",
                 [](UIEffectObjSpawn& c, const nlohmann::json& j) {
                   // The integer 1 selects max; any other value, including a string or 1.0, gives
                   // min.
                   c.eRenderQueueRefType = j.is_number_integer() && j.get<int>() == 1 ? UIDef::eRenderQueueRefType::max
                                                                                        : UIDef::eRenderQueueRefType::min;
                 })
      .Field("nRenderQueueDelta", &UIEffectObjSpawn::nRenderQueueDelta)
      .Field("bIterateDeepForRQ", &UIEffectObjSpawn::bIterateDeepForRQ);
}

void UIEffectObjSpawn::_Spawn() {
  auto tpl = EffectResourceMgr::Instance().GetEffectPrefab(sEffectPath, 1);
  if (!tpl) return;  // missing, or thinned out
  engine::GameObject* go = engine().Instantiate(tpl);
  if (!go) return;
  go->SetName(sEffectPath);
  go->transform()->SetParent(transform(), false);
  go->transform()->SetLocalPosition(engine::Vector3::Zero());
  go->transform()->SetLocalScale(engine::Vector3::One());
  // Puts the whole copy on the widget's layer, so the same cameras draw both.
  GameUtils::SetLayerRecursive(go, gameObject()->layer());
  mEfObj = go->GetComponent<EfUIObj>();
  // Not a form effect: dropped, or every play would leave another copy behind.
  if (!mEfObj) engine().Destroy(go);
}

void UIEffectObjSpawn::PlayEffect() {
  if (!mEfObj) _Spawn();
  EfUIObj* ef = mEfObj.Get();
  if (!ef) return;
  ef->mUpdateMode = eTimeUpdateMode::component;
  ef->gameObject()->SetActive(true);
  ef->EffectStart();
  // Applied without comparing to nLastRenderQueue, because a fresh copy's materials have not had
  // the queue yet.
  ForceRefreshRenderQueue();
}

void UIEffectObjSpawn::ClearEffect() {
  if (EfUIObj* ef = mEfObj.Get()) engine().Destroy(ef->gameObject());
  mEfObj = {};
}

void UIEffectObjSpawn::OnDestroy() {
  if (EfUIObj* ef = mEfObj.Get()) engine().DestroyImmediate(ef->gameObject());
  mEfObj = {};
}

bool UIEffectObjSpawn::IsPlaying() const {
  const EfUIObj* ef = mEfObj.Get();
  return ef && ef->gameObject()->activeSelf();
}

int UIEffectObjSpawn::CalcRenderQueue() const {
  const widgets::Panel* pl = plRenderQueueRef.Get();
  if (!pl || pl->drawCalls().empty()) return -1;
  const int base =
      eRenderQueueRefType == UIDef::eRenderQueueRefType::max ? pl->HighestRenderQueue() : pl->LowestRenderQueue();
  // A lowest queue of 3000 with an offset of 5 gives 3005.
  return base + nRenderQueueDelta;
}

void UIEffectObjSpawn::ForceRefreshRenderQueue() {
  const int q = CalcRenderQueue();
  if (q > 0) _Apply(q);
}

void UIEffectObjSpawn::_Apply(int q) {
  nLastRenderQueue = q;
  if (bIterateDeepForRQ) {
    // Starts at the spawner itself, so the widget's own renderers get the queue as well.
    SetQueueDeep(gameObject(), q);
    return;
  }
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(false))
    for (const auto& m : r->materials())
      if (m) m->SetRenderQueue(q);
}

void UIEffectObjSpawn::OnEnable() {
  // On a first enable with no panel configured, the play comes before the panel is found and gets
  // no queue; LateUpdate applies it once the panel has drawn.
  if (bAutoStartEffect && !sEffectPath.empty()) PlayEffect();
  if (!plRenderQueueRef) plRenderQueueRef = gameObject()->GetComponentInParent<widgets::Panel>();
}

void UIEffectObjSpawn::LateUpdate() {
  EfUIObj* ef = mEfObj.Get();
  if (!ef || !ef->gameObject()->activeInHierarchy()) return;
  // Hidden, not destroyed: the next play reuses the copy.
  if (ef->IsEnded()) ef->gameObject()->SetActive(false);
  const int q = CalcRenderQueue();
  // Touches the materials only when the queue differs from the last one applied.
  if (q >= 0 && q != nLastRenderQueue) _Apply(q);
}
