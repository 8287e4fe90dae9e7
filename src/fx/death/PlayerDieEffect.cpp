/*
 * Carries a dying character from the start of its death to the removal of its object. Update
 * measures the body's velocity each frame, while crBurstAndDie waits, calls _Burst once, plays the
 * sounds and destroys the object. _Burst hands the measured velocity to pieces that have a FreeFly
 * and ties the rest to their tag point.
 */
#include "fx/death/PlayerDieEffect.h"

#include <string>

#include "actor/PlayerMain.h"
#include "actor/PlayerMaterialControl.h"
#include "actor/PlayerModel.h"
#include "actor/act/PlayerStateMgr.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "data/EffectResourceMgr.h"
#include "fx/EfObjOnce.h"
#include "fx/death/FreeFly.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

void PlayerDieEffect::Start() {
  vLastPos = transform()->position();
  // No routine starts without a sequence, so mConf must be set before Start runs.
  if (mConf) StartCoroutine(crBurstAndDie());
}

void PlayerDieEffect::Update() {
  const float dt = engine().time().deltaTime;
  // A frame without elapsed time would divide by zero below; it keeps the last measured speed
  // instead.
  if (!mConf || !(dt > 0)) return;
  const engine::Vector3 pos = transform()->position();
  vLastSpeed = (pos - vLastPos) / dt;
  vLastPos = pos;
}

bool PlayerDieEffect::_HasFallen(const PlayerMain* pl) {
  const PlayerStateMgr* sm = pl ? pl->mStateMgr.get() : nullptr;
  // A missing character, state manager or state counts as fallen, so the wait for the body cannot
  // go on forever.
  if (!sm || !sm->curState) return true;
  return sm->GetCurState() == kDeadLieState || sm->GetCurActParam() == kDeadAct;
}

const PlayerDieEffectConf& PlayerDieEffect::_Latest(PlayerDieEffectConfPtr& conf) const {
  // A later death replaces the sequence; one that names none keeps the running one.
  if (mConf) conf = mConf;
  // The reference points into the record held by the caller's conf, so it must not be kept past
  // the next call, which may replace that record.
  return *conf;
}

engine::Routine PlayerDieEffect::crBurstAndDie() {
  engine::Handle<PlayerMain> player = gameObject()->GetComponent<PlayerMain>();
  PlayerDieEffectConfPtr conf = mConf;
  // The kind of wait is chosen once; a sequence that replaces mConf during it affects only the
  // later steps.
  if (!_Latest(conf).delay.bWaitDeadLie) {
    co_await engine::WaitForSeconds(_Latest(conf).delay.frDelay.RandValue());
  } else {
    while (!_HasFallen(player.Get())) co_await engine::WaitForSeconds(0.1f);
  }
  // _Burst uses the character without a null test and relies on this check.
  if (player.Get()) _Burst(_Latest(conf));
  // The sounds play even when the character is gone.
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur())
    for (const BattleAudioConf& a : _Latest(conf).arAudio) audio->PlayBattleSound(a);
  co_await engine::WaitForSeconds(_Latest(conf).delay.fDisappearDelay);
  engine().Destroy(gameObject());
}

void PlayerDieEffect::_Burst(const PlayerDieEffectConf& conf) {
  PlayerMain* pl = gameObject()->GetComponent<PlayerMain>();
  if (!conf.mtrl_eff.sMtrlEff.empty() && pl->mPlayerMtrlCtrl) pl->mPlayerMtrlCtrl->SetEffect(conf.mtrl_eff.sMtrlEff);
  int made = 0;
  for (const PlayerDieEffectObj& e : conf.arEff) {
    std::shared_ptr<engine::Template> t = EffectResourceMgr::Instance().GetEffectPrefab(e.file);
    engine::Transform* tag = pl->mModel ? pl->mModel->GetTagPointByName(e.bone_tag) : nullptr;
    // A missing template or tag point costs only this one effect.
    if (!t || !tag) continue;
    engine::GameObject* go = engine().Instantiate(t);
    if (!go) continue;
    ++made;
    go->SetName(e.file);
    const engine::Vector3 at = tag->position();
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(engine::Quaternion());
    // The template decides the motion: a FreeFly on its root flies, anything else is given a
    // FollowFly here.
    if (FreeFly* fly = go->GetComponent<FreeFly>()) fly->Fly(at, vLastSpeed);
    else go->AddComponent<FollowFly>()->DoStart(tag);
    // The clock changes only after a successful hand-over; outside a fight the effect keeps the
    // mode it came with.
    if (EfObjOnce* once = go->GetComponent<EfObjOnce>(); once && fnRefPubEffect && fnRefPubEffect(go))
      // Public effects run on their own clock; the container drops them once they end.
      once->mUpdateMode = eTimeUpdateMode::component;
  }
  LogMgr::Log(LogMgr::LOG_FUNCTION, "death " + conf.name + " on " + gameObject()->name() + ": " + std::to_string(made) + " effects");
}
