/*
 * Runs one pet state at a time on a clock of 50 frames a second. The base step advances the clock,
 * drives the animation and fires the timed items; reaching the state's length calls OnStateEnd,
 * which picks the next state through PetMain::SetState. Standing leads to following once the owner
 * is far enough away, following leads back to standing when the pet has slowed down, and a skill
 * action ends in a teleport effect. The pet owns the state objects and reuses them, so Start must
 * reset whatever a run leaves behind.
 */
#include "actor/attachments/pet/PetState.h"

#include <algorithm>
#include <cmath>

#include "actor/PlayerBody.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/attachments/pet/PetEffectMgr.h"
#include "actor/attachments/pet/PetMain.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "core/GameAudio.h"
#include "core/PubAudioPlayer.h"
#include "platform/engine/Engine.h"
#include "scene/CamShakeMgr.h"
#include "scene/GroundSlopeCalc.h"

namespace {
// A pet is stepped only by its owner, so a pet without one is outside any fight.
bool PetInBattle(const PlayerBody* owner) { return owner && owner->InFight(); }
}  // namespace

PetState::PetState(PetMain* owner, std::shared_ptr<const PetStateConf> conf) : mOwner(owner), mConf(std::move(conf)) {}

std::unique_ptr<PetState> PetState::Create(PetMain* owner, std::shared_ptr<const PetStateConf> conf) {
  // Any id other than the three fixed ones becomes an attack state, so new skill actions need only
  // data.
  switch (conf->idx) {
    case PetMain::PET_STATE_IDLE: return std::make_unique<PetState_Stand>(owner, std::move(conf));
    case PetMain::PET_STATE_MOVE: return std::make_unique<PetState_Move>(owner, std::move(conf));
    case PetMain::PET_STATE_POSE: return std::make_unique<PetState>(owner, std::move(conf));
    default: return std::make_unique<PetState_Attack>(owner, std::move(conf));
  }
}

void PetState::Start() {
  fLastFrame = fCurFrame = fAnmTime = 0;
  if (engine::Animation* a = mOwner->mAnim.Get()) a->CrossFade(mConf->anm.sAnm, 0.2f);
}

void PetState::DoUpdate(float f) {
  // The former position is kept so that _Fires can tell which items this step has reached.
  fLastFrame = fCurFrame;
  // f is in seconds: a step of 0.02 advances one frame, and a state of 25 frames lasts half a
  // second.
  fCurFrame += 50 * f;
  // The end is tested before the items, so the step that reaches the length fires none. Returning
  // is needed because OnStateEnd may already have restarted this same object.
  if (fCurFrame >= mConf->frame) {
    OnStateEnd();
    return;
  }
  _UpdateAnm(f);
  // Most states have no timed items: their step takes no hold on the configuration.
  if (const PetStateConf& c = *mConf;
      c.lstShoot.empty() && c.lstCamShake.empty() && c.lstAudio.empty() && c.lstEff.empty() && c.lstSkUstate.empty())
    return;
  // The configuration is shared, so a state change made by a fired item cannot free it.
  const std::shared_ptr<const PetStateConf> conf = mConf;
  for (const PetShootConf& c : conf->lstShoot)
    if (_Fires(c.frame)) _ProcShoot(c);
  for (const PetCamShake& c : conf->lstCamShake)
    if (_Fires(c.frame)) _ProcCamShake(c);
  for (const PetAudioConf& c : conf->lstAudio)
    if (_Fires(c.frame)) _ProcAudio(c);
  for (const PetEffectConf& c : conf->lstEff)
    if (_Fires(c.frame)) _ProcEffect(c);
  for (const PetSkillUstate& c : conf->lstSkUstate)
    if (_Fires(c.frame)) _ProcSkUstate(c);
}

void PetState::_UpdateAnm(float f) {
  engine::Animation* a = mOwner->mAnim.Get();
  if (!a || !mOwner->mConf) return;
  fAnmTime += f;
  // The state's own clock drives the animation.
  if (engine::AnimationState* s = a->GetState(mConf->anm.sAnm)) {
    // Speed 0 stops the animation from advancing by itself; otherwise it would move on in addition
    // to the time set here.
    s->speed = 0;
    s->time = fAnmTime;
  }
}

void PetState::OnStateEnd() {
  PetMain* pet = mOwner;
  // The state object survives this call, since SetState only changes which one is current.
  pet->SetState(PetMain::PET_STATE_IDLE);
  pet->TurnToFaceOwner();
}

void PetState::_ProcShoot(const PetShootConf& c) {
  PlayerBody* owner = mOwner->Owner();
  if (!PetInBattle(owner) || !fnCreatePetShoot) return;
  const engine::Vector3 p = mOwner->GetPos();
  const engine::Vector3 s = mOwner->TransformPoint(c.vOffset);
  PlayerBody* target = nullptr;
  if (PlayerTargetMgr* targets = owner->Targets()) {
    // The body the owner last hit is preferred; a scan is made only without one, and it may still
    // find nobody, in which case the shot goes out with a null target.
    target = targets->GetLastHitBody();
    if (!target) {
      targets->ScanTarget(0, 0, 999, 999, "");
      target = targets->GetTargetBody();
    }
  }
  const GroundSlopeCalc& g = GroundSlopeCalc::Instance();
  // Keeps the pet's height above its own ground at the place of the shot. With the pet at y 3 over
  // ground 2, an offset of 1 and ground 2.5 at the start point, the shot begins at 1 + 3 - 2 + 2.5
  // = 4.5.
  const engine::Vector3 start(s.x, c.vOffset.y + p.y - g.CalcGroundHeight(p.x, p.z) + g.CalcGroundHeight(s.x, s.z), s.z);
  PlayerMain* targetCharacter = target ? target->Character() : nullptr;
  fnCreatePetShoot(owner->Character(), c.shoot, start, mOwner->TransformDir(c.vDir), targetCharacter,
                   target ? target->GetPos() : engine::Vector3(), mOwner->mItem);
}

void PetState::_ProcCamShake(const PetCamShake& c) {
  // Unlike shots, effects and unit states, shakes and sounds also play outside a fight.
  CamShakeMgr::Instance().AddCamShake(c.conf.vShakeDir, c.conf.fShakeDuration, mOwner->GetPos());
}

void PetState::_ProcAudio(const PetAudioConf& c) {
  if (!GameAudio::Instance().bSoundEffOn) return;
  if (PubAudioPlayer* ap = PubAudioPlayer::Cur()) ap->PlayBattleSound(c.conf);
}

void PetState::_ProcEffect(const PetEffectConf& c) {
  if (PetInBattle(mOwner->Owner()) && mOwner->mEffMgr) mOwner->mEffMgr->SpawnEffect(c.eff, c.sBindBone);
}

void PetState::_ProcSkUstate(const PetSkillUstate& c) {
  PlayerBody* owner = mOwner->Owner();
  if (!PetInBattle(owner) || !mOwner->mItem || !owner->HasUstates()) return;
  float r = 0;
  // The number is drawn before the entry is looked up, so a draw is used up even when nIndex names
  // no entry. Without a number nothing is applied.
  if (!fnModeRandom || !fnModeRandom(r)) return;
  std::optional<SkillItem::Ustate> us = mOwner->mItem->GetActUstate(c.nIndex);
  // A draw equal to the probability still succeeds: with prob 0.25, 0.25 applies the state and 0.3
  // does not.
  if (!us || r > us->prob) return;
  owner->AddUstate(us->idx, us->dur, us->str, 1, owner, mOwner->mItem->src.idx());
}

// ---- stand, move, attack -------------------------------------------------------

void PetState_Stand::DoUpdate(float f) {
  PetMain* pet = mOwner;
  // This may already have switched to the pose or restarted standing; the distance check below
  // still runs and can override that with following.
  PetState::DoUpdate(f);
  pet->TurnToFaceOwner();
  const PlayerBody* owner = pet->Owner();
  if (!owner || !pet->mConf || !pet->mConf->track) return;
  const engine::Vector3 o = owner->GetPos(), p = pet->GetPos();
  const float dx = o.x - p.x, dz = o.z - p.z;
  const float begin = pet->mConf->track->beginfollowdist;
  // Squares are compared to spare the root, and height is ignored. With a begin distance of 3, an
  // offset of (2, 2) gives 8 against 9 and the pet stays; (3, 1) gives 10 and it follows.
  if (dx * dx + dz * dz > begin * begin) pet->SetState(PetMain::PET_STATE_MOVE);
}

void PetState_Stand::OnStateEnd() {
  const float r = mOwner->engine().random().value();
  // A draw below 0.3 poses. Without a configured pose SetState changes nothing, so the end is
  // reached again on the next step and draws anew until standing restarts.
  mOwner->SetState(r < 0.3f ? PetMain::PET_STATE_POSE : PetMain::PET_STATE_IDLE);
}

void PetState_Move::Start() {
  PetState::Start();
  // The speed left from the previous follow would otherwise let the pet set off without
  // accelerating.
  fLastSpeed = 0;
}

void PetState_Move::DoUpdate(float f) {
  // The base step is not called: following has no length and fires no timed items, and it lasts
  // until _TrackPlayer reports that it is over.
  _UpdateAnm(f);
  if (_TrackPlayer(f)) mOwner->SetState(PetMain::PET_STATE_IDLE);
}

bool PetState_Move::_TrackPlayer(float f) {
  PetMain* pet = mOwner;
  const PlayerBody* owner = pet->Owner();
  if (!owner || !pet->mConf || !pet->mConf->track) return true;
  const PetTrackConf& tr = *pet->mConf->track;
  const engine::Vector3 o = owner->GetPos();
  // The goal lies behind the owner's back: an owner at x 10 facing right with followdist 2 puts it
  // at 8, facing left at 12.
  const engine::Vector3 g(owner->GetFace() == ePlayerFaceDir::left ? o.x + tr.followdist : o.x - tr.followdist, o.y, o.z);
  const engine::Vector3 d = g - pet->GetPos();
  const float m = d.Magnitude();
  // A negative blink distance from data must not teleport a pet standing on its goal (m = 0).
  if (m > tr.blinkdist && m > 0) {
    pet->PlayTeleportEffect();
    // Lands followdist short of the goal on the straight line to it: from 20 units away with
    // followdist 2, the pet moves 18.
    pet->transform()->SetPosition(g - d * (tr.followdist / m));
    return true;
  }
  // Inside the brake distance the limit falls in proportion to what is left: with speedmax 6 and
  // brakedist 3, a pet 1 unit away may do 2. The division is reached only when brakedist is
  // greater than m, so it is not by zero.
  const float limit = m < tr.brakedist ? m * tr.speedmax / tr.brakedist : tr.speedmax;
  const float v = std::min(fLastSpeed + tr.accelerate * f, limit);
  // A step that would reach or pass the goal lands on it exactly. This also takes the case m = 0
  // at a speed of 0 or more, keeping it out of the division below.
  if (v * f >= m) pet->transform()->SetPosition(g);
  else pet->transform()->SetPosition(pet->GetPos() + d * (v * f / m));
  // Slow alone is not enough, as a pet setting off is slow too; it must also be losing speed. The
  // comparison needs the previous speed, so it precedes the assignment.
  const bool over = v < 0.4f && fLastSpeed > v;
  fLastSpeed = v;
  pet->SetFace(d.x > 0 ? ePlayerFaceDir::right : ePlayerFaceDir::left);
  if (tr.stickground) {
    engine::Vector3 lp = pet->transform()->localPosition();
    // The goal carries the owner's height, so without this the pet would rise with a jumping
    // owner.
    lp.y = GroundSlopeCalc::Instance().CalcGroundHeight(lp.x, lp.z);
    pet->transform()->SetLocalPosition(lp);
  }
  return over;
}

void PetState_Attack::OnStateEnd() {
  PetMain* pet = mOwner;
  // Plays where the action ended, before the pet goes back to standing and turns to its owner.
  pet->PlayTeleportEffect();
  pet->SetState(PetMain::PET_STATE_IDLE);
  pet->TurnToFaceOwner();
}
