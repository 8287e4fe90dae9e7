/*
 * Runs a looping effect through the states fade_in, normal, fade_out and none. Update advances the
 * fade clock and the parts by the owner's scaled time; LateUpdate then follows the target and
 * writes the alpha that fits the fade clock. A fade-out is asked for with bFadeOut or begun
 * directly by EffectFadeOut, and its end deactivates the object. The part lists are filled once,
 * in Awake.
 */
#include "fx/EfPersistObj.h"

#include <algorithm>
#include <cmath>

#include "fx/EfObjOnce.h"
#include "fx/EffectCounts.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"

namespace {

template <class T>
std::vector<engine::Handle<T>> ActiveBelow(engine::GameObject* go) {
  std::vector<engine::Handle<T>> out;
  for (T* c : go->GetComponentsInChildren<T>(false)) out.emplace_back(c);
  return out;
}

}  // namespace

void EfPersistObj::Awake() {
  engine::GameObject* go = gameObject();
  arMeshRenderer = ActiveBelow<engine::Renderer>(go);
  // Runs parallel to arMeshRenderer by index, so the two must keep the same length and order.
  // Entries stay 0 until Start reads the real alphas.
  arOriAlphaForMeshRenderer.assign(arMeshRenderer.size(), 0.0f);
  arChildAnimation = ActiveBelow<engine::Animation>(go);
  arPS = ActiveBelow<engine::ParticleSystem>(go);
  arAnt = ActiveBelow<engine::Animator>(go);
  // Has to come after the lists are filled, because it restarts the parts found in them.
  EffectStart();
}

// The renderers below make their materials when they wake, after this root: their alphas
// are remembered before the first frame instead.
void EfPersistObj::Start() {
  if (fFadeOutDuration > 0)
    for (size_t i = 0; i < arMeshRenderer.size(); ++i)
      if (engine::Renderer* r = arMeshRenderer[i].Get())
        if (auto m = r->sharedMaterial(); m && m->HasProperty("_TintColor")) arOriAlphaForMeshRenderer[i] = m->GetColor("_TintColor").a;
}

void EfPersistObj::OnDestroy() { EffectCounts::Instance().nDestroyed++; }

void EfPersistObj::EffectStart() {
  if (fFadeInDuration > 0) {
    estate = eEfState::fade_in;
    fFadeTime = 0;
  } else {
    estate = eEfState::normal;
  }
  for (auto& h : arPS)
    if (engine::ParticleSystem* ps = h.Get()) {
      // A pooled instance faded out before: it emits again.
      ps->emissionEnabled = true;
      ps->Simulate(0, false, true);
      ps->Play(false);
    }
  for (auto& h : arChildAnimation)
    if (engine::Animation* a = h.Get()) {
      a->Rewind();
      // Update adds dt to these states itself; a speed of 0 keeps the engine from advancing them
      // as well.
      for (auto& st : a->States())
        if (st->enabled) st->speed = 0;
    }
  for (auto& h : arAnt)
    if (engine::Animator* a = h.Get()) EfObjOnce::ReplayCurrentState(*a);
}

void EfPersistObj::Update() {
  const float frameDelta = engine().time().deltaTime;
  const float scale = mcbGetTimeScale ? mcbGetTimeScale() : 1.0f;
  const float dt = frameDelta * scale;
  if (estate == eEfState::fade_out) {
    fFadeTime += dt;
    if (fFadeTime >= fFadeOutDuration) {
      estate = eEfState::none;
      gameObject()->SetActive(false);
    }
  } else if (estate == eEfState::fade_in) {
    fFadeTime += dt;
    if (fFadeTime >= fFadeInDuration) {
      estate = eEfState::normal;
      // LateUpdate writes no alpha in the normal state, so the full value is set here; otherwise
      // the last partial fade value would remain.
      _SetAlphaFactor(1);
    }
  }
  for (auto& h : arChildAnimation)
    if (engine::Animation* a = h.Get())
      for (auto& st : a->States())
        if (st->enabled) st->time += dt;
  // The owner's scale relative to the frame: dt / frameDelta is that scale, which also
  // serves when the frame took no time (a paused frame would divide 0 by 0).
  const float ratio = frameDelta != 0 ? dt / frameDelta : scale;
  // A paused owner (scale 0) still gives 0.01, as does a negative or non-finite ratio. Legacy
  // animations take dt itself and do stand still at scale 0.
  const float speed = std::isfinite(ratio) ? std::max(ratio, 0.01f) : 0.01f;
  for (auto& h : arPS)
    if (engine::ParticleSystem* ps = h.Get()) ps->simulationSpeed = speed;
  for (auto& h : arAnt)
    if (engine::Animator* a = h.Get()) a->speed = speed;
  // Handled last, so this frame's dt is not counted: the fade clock starts at 0 and first grows in
  // the next Update.
  if (bFadeOut) {
    EffectFadeOut();
    bFadeOut = false;
  }
}

void EfPersistObj::EffectFadeOut() {
  if (fFadeOutDuration > 0) {
    fFadeTime = 0;
    estate = eEfState::fade_out;
    // Emission stops; living particles finish (a stopped system would freeze them).
    for (engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(false))
      ps->emissionEnabled = false;
  } else {
    // The state is left as it was; IsEnded still turns true through the inactive object.
    gameObject()->SetActive(false);
  }
}

void EfPersistObj::LateUpdate() {
  engine::Transform* t = transform();
  engine::Transform* follow = trFollow.Get();
  // The rotation lock wins over the followed rotation, while the position is followed in both
  // cases.
  if (bLockRotation) t->SetRotation(engine::Quaternion::Identity());
  else if (follow) t->SetRotation(follow->rotation());
  if (follow) t->SetPosition(follow->position());
  // Keeps the fade-out division below from meeting 0. The fade-in one is covered by EffectStart,
  // which enters fade_in just for a positive duration.
  if (fFadeOutDuration <= 0) return;
  if (estate == eEfState::fade_out) _SetAlphaFactor(1 - fFadeTime / fFadeOutDuration);
  else if (estate == eEfState::fade_in) _SetAlphaFactor(fFadeTime / fFadeInDuration);
}

// Multiplies the remembered alpha, not the current one, so repeated calls do not compound. An
// original alpha of 0.8, 0.25 s into a 0.5 s fade-out, gives 0.8 * 0.5 = 0.4. With no fade-out
// duration nothing is written, during a fade-in either.
void EfPersistObj::_SetAlphaFactor(float factor) {
  if (fFadeOutDuration <= 0) return;
  for (size_t i = 0; i < arMeshRenderer.size(); ++i) {
    engine::Renderer* r = arMeshRenderer[i].Get();
    if (!r) continue;
    std::shared_ptr<engine::Material> m = r->material();
    if (!m || !m->HasProperty("_TintColor")) continue;
    engine::Color c = m->GetColor("_TintColor");
    c.a = arOriAlphaForMeshRenderer[i] * factor;
    m->SetColor("_TintColor", c);
  }
}
