/*
 * Caches the parts below the effect's object at Awake, restarts them in EffectStart and drives
 * them from one scaled step in _EffectUpdate. The engine's Update and the owner's
 * EffectUpdateManual both lead to that step, and mUpdateMode lets just one of them act. Legacy
 * animation states and timing parts are handed the step's seconds, while particle systems and
 * animators are handed a speed. The caches hold handles, so a part that is gone is skipped, and a
 * part added later is not driven until _ReInitSubComponentCache runs again.
 */
#include "fx/EfObjOnce.h"

#include <algorithm>

#include "fx/EfAutoEnableFromAlpha.h"
#include "fx/EfSubTiming.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"

namespace {

template <class T>
std::vector<engine::Handle<T>> HandlesBelow(engine::GameObject* go) {
  std::vector<engine::Handle<T>> out;
  for (T* c : go->GetComponentsInChildren<T>(true)) out.emplace_back(c);
  return out;
}

void RestartAnimator(engine::Animator& a) {
  a.applyRootMotion = false;
  EfObjOnce::ReplayCurrentState(a);
}

engine::Routine DeactivateAfter(engine::GameObject* go, float fDelay) {
  // The object may be destroyed during the wait, so after it the object is reached through the
  // handle and not through the raw pointer.
  engine::Handle<engine::GameObject> h(go);
  co_await engine::WaitForSeconds(fDelay);
  if (engine::GameObject* g = h.Get()) g->SetActive(false);
}

}  // namespace

void EfObjOnce::ReplayCurrentState(engine::Animator& a) {
  // An animator that plays no state has nothing to replay.
  if (const std::string state = a.CurrentStateName(0); !state.empty()) a.Play(state, 0, 0.0f);
}

// Looks the state up by index on each call, since a kept pointer could outlive its animation. A
// lost animation or an index past the end gives null.
engine::AnimationState* EfObjOnce::AnimStateRef::Get() const {
  engine::Animation* a = anim.Get();
  return a && idx < a->States().size() ? a->States()[idx].get() : nullptr;
}

void EfObjOnce::Awake() {
  vOriScale = transform()->localScale();
  _ReInitSubComponentCache();
}

// States that are disabled at this moment are left out: they keep their own speed and
// _EffectUpdate does not advance them.
void EfObjOnce::_ReInitSubComponentCache() {
  engine::GameObject* go = gameObject();
  arChildAnimation = HandlesBelow<engine::Animation>(go);
  arPS = HandlesBelow<engine::ParticleSystem>(go);
  arAnt = HandlesBelow<engine::Animator>(go);
  arSubTiming = HandlesBelow<EfSubTimingBase>(go);
  if (arChildAnimation.empty()) return;
  lstChildAnimationState.clear();
  for (auto& h : arChildAnimation) {
    engine::Animation* a = h.Get();
    for (size_t i = 0; a && i < a->States().size(); ++i)
      if (engine::AnimationState* st = a->States()[i].get(); st->enabled) {
        st->speed = 0;  // the effect advances these states itself, by its clock
        lstChildAnimationState.push_back(AnimStateRef{h, i});
      }
  }
}

void EfObjOnce::Start() {
  sCachedName = gameObject()->name();
  fTimeEllaps = 0;
  if (bDeactivateMeshByAlpha && !gameObject()->GetComponent<EfAutoEnableFromAlpha>())
    gameObject()->AddComponent<EfAutoEnableFromAlpha>();
}

// Scales from the size remembered in Awake, not the current one, so calls do not add up:
// SetScale(2) twice still gives double size.
void EfObjOnce::SetScale(float fScale) { transform()->SetLocalScale(vOriScale * fScale); }

void EfObjOnce::EffectStart() {
  gameObject()->SetActive(true);
  fTimeEllaps = 0;
  // The push starts from the current position, so an owner has to place the effect before it calls
  // EffectStart.
  if (bSceneBoundaryPush && fnSceneBoundaryPush)
    transform()->SetPosition(
        fnSceneBoundaryPush(transform()->position(), fSceneBoundaryPushX, fSceneBoundaryPushZMin, fSceneBoundaryPushZMax));
  _RestartComponents();
}

void EfObjOnce::_RestartComponents() {
  for (auto& h : arPS)
    if (engine::ParticleSystem* ps = h.Get()) {
      ps->time = 0;
      // Nested systems have their own entry in arPS, hence false here; RestartComponent is given a
      // single system and passes true.
      ps->Simulate(0, false, true);
      ps->Play(false);
    }
  for (auto& h : arChildAnimation)
    if (engine::Animation* a = h.Get()) a->Rewind();
  for (auto& h : arAnt)
    if (engine::Animator* a = h.Get()) RestartAnimator(*a);
  for (auto& h : arSubTiming)
    if (EfSubTimingBase* t = h.Get()) t->TimeAssign(0);
}

// Picks the restart by the part's dynamic type. Null, destroyed parts and other component types
// are ignored.
void EfObjOnce::RestartComponent(engine::Component* c) {
  if (!c || c->IsDestroyed()) return;
  if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c)) {
    ps->time = 0;
    ps->Simulate(0, true, true);
    ps->Play(true);
  } else if (auto* a = dynamic_cast<engine::Animation*>(c)) {
    a->Rewind();
  } else if (auto* ant = dynamic_cast<engine::Animator*>(c)) {
    RestartAnimator(*ant);
  } else if (auto* t = dynamic_cast<EfSubTimingBase*>(c)) {
    t->TimeAssign(0);
  }
}

void EfObjOnce::Update() {
  if (mUpdateMode != eTimeUpdateMode::component) return;
  // The outer time scale is fixed at 1 in this mode, so fTimeScaleSelf is the one factor applied
  // to the frame time.
  _EffectUpdate(engine().time().deltaTime, 1);
  if (fTimeEllaps > fLifeSpan) gameObject()->SetActive(false);
}

void EfObjOnce::EffectUpdateManual(float fDeltaRealTime, float fTimeScale) {
  if (mUpdateMode != eTimeUpdateMode::manual) return;
  _EffectUpdate(fDeltaRealTime, fTimeScale);
  if (IsEnded()) gameObject()->SetActive(false);
}

// Takes one step of the effect's clock. With 0.04 s, an outer scale of 0.5 and fTimeScaleSelf 3,
// dt is 0.06 s and the speed for particles and animators is 1.5.
void EfObjOnce::_EffectUpdate(float fDeltaRealTime, float fTimeScale) {
  const float dt = fDeltaRealTime * fTimeScale * fTimeScaleSelf;
  fTimeEllaps += dt;
  for (const AnimStateRef& r : lstChildAnimationState)
    if (engine::AnimationState* st = r.Get(); st && st->enabled) {
      // Set again at each step: a state with a speed of its own would advance twice, by the engine
      // and by the line below.
      st->speed = 0;
      st->time += dt;
    }
  // The clamp covers the speed alone. A negative scale product stops particles and animators at 0,
  // while dt stays negative and turns the clock back.
  const float speed = std::max(fTimeScaleSelf * fTimeScale, 0.0f);
  for (auto& h : arPS)
    if (engine::ParticleSystem* ps = h.Get()) ps->simulationSpeed = speed;
  for (auto& h : arAnt)
    if (engine::Animator* a = h.Get(); a && a->isActiveAndEnabled()) a->speed = speed;
  for (auto& h : arSubTiming)
    if (EfSubTimingBase* t = h.Get(); t && t->isActiveAndEnabled()) t->TimeForward(dt);
}

void EfObjOnce::DelayAndDeactivate(float fDelay) {
  if (!gameObject()->activeInHierarchy()) return;
  StartCoroutine(DeactivateAfter(gameObject(), fDelay));
}

// The distance becomes the local z scale, which suits a model one unit long along z. From (0,0,0)
// to (3,0,4) a scale of (1,1,1) becomes (1,1,5), or (5,5,5) with bSyncScaleAxis. Equal points give
// no direction, so the rotation is kept.
void EfObjOnce::DoLink(engine::Vector3 vFrom, engine::Vector3 vTo, bool bSyncScaleAxis) {
  engine::Transform* t = transform();
  t->SetPosition(vFrom);
  if (vTo - vFrom != engine::Vector3()) t->SetRotation(engine::LookRotation(vTo - vFrom));
  const float d = engine::Vector3::Distance(vFrom, vTo);
  const engine::Vector3 s = t->localScale();
  t->SetLocalScale(bSyncScaleAxis ? engine::Vector3(d, d, d) : engine::Vector3(s.x, s.y, d));
}
