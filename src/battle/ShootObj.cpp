/*
 * Runs one projectile from creation to its end as a state machine over its config. Init enters the
 * first state, which makes the motion and sets effect and colliders; each OnUpdate then advances
 * the frame counter, moves, and handles motion end, ground contact, attack box, force fields and
 * timed clusters, in that order. Box hits go through TriggerHitPlayer to BattleDamage, and
 * PostProcHitPlayer records them and runs hit clusters. Clusters may change the state or end the
 * projectile. Ending turns the attack box off and waits for the flying effect to fade before the
 * object is hidden.
 */
#include "battle/ShootObj.h"

#include <cmath>
#include <string>

#include "actor/Player.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerModel.h"
#include "battle/Battle.h"
#include "battle/ForceField.h"
#include "battle/SceneObj.h"
#include "battle/ShootMgr.h"
#include "combat/BattleDamage.h"
#include "core/LogMgr.h"
#include "core/ProjectLayers.h"
#include "core/PubAudioPlayer.h"
#include "data/EffectResourceMgr.h"
#include "fx/CEffectManager.h"
#include "fx/EfPersistObj.h"
#include "fx/PlayerEffectMgr.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/lua/LuaClass.h"
#include "actor/act/PlayerAttackBox.h"
#include "scene/CColliderManager.h"
#include "scene/GameScene.h"
#include "scene/GroundSlopeCalc.h"
#include "platform/lua/LuaSandbox.h"
#include "script/ScriptMgr.h"

namespace {
constexpr float kFps = PlayerDef::PLAYER_ANM_FPS;

int LayerOf(engine::Engine& eng, const char* name) { return eng.physics().NameToLayer(name); }

int TeamOf(const PlayerMain* pl) { return pl && pl->mOwner ? pl->mOwner->nTeam : 0; }

float GroundAt(float x, float z) { return GroundSlopeCalc::Instance().CalcGroundHeight(x, z); }

// The wait routine: the projectile leaves once its flying effect has faded out.
engine::Routine WaitFlyEffect(engine::Handle<ShootObj> self) {
  // Handles are read afresh after each pause, since the projectile or its effect may be destroyed
  // meanwhile. No effect, or one without EfPersistObj, ends the wait at once.
  while (self) {
    engine::GameObject* eff = self->lstGoFlyEff.empty() ? nullptr : self->lstGoFlyEff.back().Get();
    EfPersistObj* ef = eff ? eff->GetComponent<EfPersistObj>() : nullptr;
    if (!ef || ef->IsEnded()) break;
    co_await engine::WaitForSeconds(0.2f);
  }
  if (ShootObj* s = self.Get())
    s->gameObject()->SetActive(false);
}

void FadeOut(const engine::Handle<engine::GameObject>& h) {
  if (engine::GameObject* go = h.Get())
    if (EfPersistObj* ef = go->GetComponent<EfPersistObj>()) ef->EffectFadeOut();
}
}  // namespace

// ---- ShootTimeCtrl, ShootHitHistory ---------------------------------------------

void ShootTimeCtrl::Update(float time) {
  if (m_HitLagDuration <= 0) return;
  m_HitLagEllaps += time;
  // Counts unscaled time, and OnUpdate calls this before it reads the scale. A lag of 0.1 s with
  // steps of 0.04 s lasts two steps: the third brings the sum to 0.12 and clears it first.
  if (m_HitLagEllaps > m_HitLagDuration) {
    m_HitLagDuration = 0;
    m_HitLagEllaps = 0;
  }
}

// A new hit replaces a lag still running and starts its time again; the durations are not added.
void ShootTimeCtrl::SetHitLag(float fDuration, float fTimeScale) {
  m_HitLagDuration = fDuration;
  m_HitLagTimeScale = fTimeScale;
  m_HitLagEllaps = 0;
}

void ShootHitHistory::Add(PlayerMain* pl, int nAttBoxID) { lstHitRec.push_back({engine::Handle<PlayerMain>(pl), nAttBoxID}); }

// A hit is known by the pair of character and box id, so one box may hit several characters once
// each, and another box may hit the same character again.
bool ShootHitHistory::CheckHist(PlayerMain* pl, int nAttBoxID) const {
  for (const HitRec& r : lstHitRec)
    if (r.pl.Get() == pl && r.AttBoxID == nAttBoxID) return true;
  return false;
}

// ---- attack box -----------------------------------------------------------------

void ShootAttackBox::Start() {
  // A box the shot already armed keeps its place: the shot steps in logic frames, and this
  // start comes with the next rendered frame, which is not the same logic frame everywhere.
  if (m_Conf) return;
  transform()->SetLocalRotation(engine::Quaternion::Identity());
  transform()->SetLocalPosition({});
}

// Sizes and centres the box in the projectile's frame. Corners (-1, 0, -0.5) and (1, 2, 0.5) give
// scale (2, 2, 1) and centre (0, 1, 0), with half extents (0.5, 1, 1) once x and z are swapped.
// Null only clears the config.
void ShootAttackBox::SetConfig(const ShootAttackBoxConf* conf) {
  m_Conf = conf;
  if (!conf) return;
  if (mOwner && transform()->parent() != mOwner->transform()) transform()->SetParent(mOwner->transform(), false);
  const engine::Vector3 size = conf->m_Box.m_v3Sup - conf->m_Box.m_v3Inf;
  transform()->SetLocalScale(size);
  transform()->SetLocalRotation(engine::Quaternion::Identity());
  transform()->SetLocalPosition((conf->m_Box.m_v3Inf + conf->m_Box.m_v3Sup) * 0.5f);
  // Depth and reach trade places: the box's x is the fight line's depth.
  const engine::Vector3 h{size.z * 0.5f, size.y * 0.5f, size.x * 0.5f};
  m_Min = -h;
  m_Max = h;
}

void ShootAttackBox::OnCustomTriggerEnter(CAABBCollider* other) {
  if (!m_Shoot || !other || !other->gameObject()) return;
  engine::GameObject* go = other->gameObject();
  if (PlayerMain* pl = go->GetComponentInParent<PlayerMain>()) {
    // Sync-passive characters take no box hits on this device; the return also keeps them out of
    // the scene object path below.
    if (pl->IsSyncPassive()) return;
    engine::Transform* hit = other->transform();
    if (go == pl->gameObject() && pl->mModel && pl->mModel->m_HitEffectBind) hit = pl->mModel->m_HitEffectBind;
    m_Shoot->TriggerHitPlayer(pl, this, hit);
    return;
  }
  SceneObj* obj = go->GetComponent<SceneObj>();
  if (!obj) return;
  if (PlayerMain* owner = m_Shoot->GetOwner(); owner && !obj->CanBeHitBy(owner)) return;
  const engine::Vector3 pos = obj->trHit ? obj->trHit->position() : obj->GetPos();
  m_Shoot->HandelHitSceneObj(obj, m_Conf, pos);
}

void ShootAttackBoxMgr::RegisterFields(engine::ComponentTypeBuilder<ShootAttackBoxMgr>& b) {
  b.Field("mAttBox", &ShootAttackBoxMgr::mAttBox);
}

// Wires the box to its projectile. The registered field is used first, then a search of the
// children; with neither, SetCurAttackBox does nothing.
void ShootAttackBoxMgr::Awake() {
  mShootObj = GetComponent<ShootObj>();
  ShootAttackBox* box = mAttBox.Get();
  if (!box) box = gameObject()->GetComponentInChildren<ShootAttackBox>(true);
  if (!box) return;
  mAttBox = box;
  box->mOwner = this;
  box->m_Shoot = mShootObj;
  box->DoInit(true);
  engine::Engine& eng = engine();
  uint32_t mask = 0;
  for (const char* n : {"Player", "SceneObj"})
    if (int l = LayerOf(eng, n); l >= 0) mask |= 1u << l;
  box->m_CullingMask = static_cast<int>(mask);
}

void ShootAttackBoxMgr::OnDestroy() {
  if (ShootAttackBox* box = mAttBox.Get()) box->Release();
}

// Takes the box due in the present step. The same id leaves the running box alone; another id
// closes it and opens the new one within the same call, so SetConfig is given only a disabled box
// here.
void ShootAttackBoxMgr::SetCurAttackBox(const ShootAttackBoxConf* conf) {
  ShootAttackBox* box = mAttBox.Get();
  if (!box) return;
  if (box->bEnable && (!conf || !box->m_Conf || conf->nUniqueID != box->m_Conf->nUniqueID)) box->SetEnabled(false);
  if (conf && !box->bEnable) {
    box->SetConfig(conf);
    box->SetEnabled(true);
  }
}

// ---- ShootObj ----------------------------------------------------------------------

ShootObj::ShootObj() : mHitHist(std::make_unique<ShootHitHistory>()), mTimeCtrl(std::make_unique<ShootTimeCtrl>()) {
  // The manager steps it once per logic frame; stepping by the engine as well would advance it
  // twice.
  SetEngineStepped(false);
}

void ShootObj::Start() {
  mAttBoxMgr = GetComponent<ShootAttackBoxMgr>();
  mvLastPos = transform()->position();
}

void ShootObj::OnDestroy() { mWaitRoutine.Stop(); }

PlayerMain* ShootObj::GetTarget() const { return mTarget.Get(); }
PlayerMain* ShootObj::GetOwner() const { return mPlayer.Get(); }

ShootMgr* ShootObj::Mgr() const { return mMgr ? mMgr : ShootMgr::Cur(); }

// A living owner settles it; an owner-less shot, or one whose owner object is gone, falls back to
// the battle's sync side. Without a battle or manager this device decides.
bool ShootObj::IsDecider() const {
  if (PlayerMain* pl = mPlayer.Get()) return !pl->IsSyncPassive();
  ShootMgr* mgr = Mgr();
  return !Battle::Cur() || !mgr || !mgr->BattleSyncPassive();
}

void ShootObj::Init(const ShootCreateParam& param, int nShootID) {
  // In lockstep, ready from the logic frame that made it: the next rendered frame is another
  // logic frame on each device. Elsewhere it arms from its engine start, as the fights are tuned.
  if (const Battle* b = Battle::Cur(); b && b->MultiplayerMode() == Battle::eBattleMultiPlayerMode::fs)
    mAttBoxMgr = GetComponent<ShootAttackBoxMgr>();
  nUniqueIDByPlayer = nShootID;
  mPlayer = param.mPlayer;
  // The id is kept beside the handle, so it still names the owner after the character object is
  // gone.
  mOwnerID = param.mPlayer ? param.mPlayer->GetID() : 0;
  // A shot is tested where its owner's blows are.
  if (mAttBoxMgr && param.mPlayer && param.mPlayer->mAttBoxMgr)
    if (ShootAttackBox* box = mAttBoxMgr->mAttBox.Get())
      if (const PlayerAttackBox* own = param.mPlayer->mAttBoxMgr->m_AttBox.Get()) box->nOrderKey = own->nOrderKey;
  transform()->SetPosition(param.vInitPos);
  transform()->SetRotation(engine::LookRotation(param.vDir));
  mvLastPos = param.vInitPos;
  // These fields must be set before ChangeState: entering the first state builds a motion that may
  // read the position, rotation, start direction, target and config, and it runs the clusters of
  // frame 0.
  mShootConf = param.mPro;
  mTarget = param.mTarget;
  mSkill = param.mSkill;
  vTargetPos = param.vTargetPos;
  vStartDir = param.vDir;
  if (param.mPlayer) nTeam = TeamOf(param.mPlayer);
  if (mShootConf && !mShootConf->arShootState.empty()) ChangeState(mShootConf->arShootState.front().id);
  if (!mCurStateConf) {
    if (ShootMgr* mgr = Mgr()) mgr->DestroyShoot(this);
    else gameObject()->SetActive(false);
  }
}

engine::Transform* ShootObj::_TargetTransform(const std::string& sTrackTarget) const {
  PlayerMain* pl = sTrackTarget == "owner" ? mPlayer.Get() : mTarget.Get();
  return pl ? pl->transform() : nullptr;
}

// Builds the motion for the config's class; false sends ChangeState to Action_MotionFail, also for
// a state with no motion. A tracking flight without a target heads for a point 10 units ahead,
// while a tracking curve needs a target's transform and fails without one.
bool ShootObj::_CreateShootObjMotion(const ShootMotionConf* conf) {
  if (!conf) return false;
  if (auto* c = dynamic_cast<const ShootMotionConf_Track*>(conf)) {
    engine::Transform* t = _TargetTransform(c->sTrackTarget);
    const engine::Vector3 fixed = GetPos() + GetDir() * 10.0f;
    if (c->bMomentum)
      mMotion = std::make_shared<ShootMotion_TrackMomentum>(c, this, t, fixed);
    else
      mMotion = std::make_shared<ShootMotion_Track>(c, this, t, fixed);
    return true;
  }
  if (auto* c = dynamic_cast<const ShootMotionConf_TrackCurve*>(conf)) {
    engine::Transform* t = _TargetTransform(c->sTrackTarget);
    if (!t) return false;
    mMotion = std::make_shared<ShootMotion_TrackCurve>(c, this, t);
    return true;
  }
  if (auto* c = dynamic_cast<const ShootMotionConf_GenCurve*>(conf)) {
    mMotion = std::make_shared<ShootMotion_GenCurve>(c, this);
    return true;
  }
  if (auto* c = dynamic_cast<const ShootMotionConf_Curve*>(conf)) {
    auto m = std::make_shared<ShootCurveMotion>();
    m->Init(c, this);
    mMotion = std::move(m);
    return true;
  }
  return false;
}

// Enters a state and restarts its frame count. An unknown id leaves no current state, and the next
// OnUpdate of a projectile not yet ending then destroys it.
void ShootObj::ChangeState(int nStateID) {
  if (!mShootConf) return;
  mCurStateConf = nullptr;
  for (const ShootStateConf& st : mShootConf->arShootState)
    if (st.id == nStateID) {
      mCurStateConf = &st;
      break;
    }
  if (!mCurStateConf) return;
  const ShootStateConf* st = mCurStateConf;
  fCurFrame = fLastFrame = 0;
  // Cleared so that the new state's boxes can hit characters already hit in the last one.
  mHitHist->Clear();
  // A missing fail cluster lets the state go on; one that returns false ends the projectile before
  // effect and colliders are set.
  if (!_CreateShootObjMotion(st->motion.get()) && st->Action_MotionFail) {
    if (!ExecuteActionList(st->Action_MotionFail.get())) {
      DeactivateWaitDestroy();
      return;
    }
  }
  _ChangeFlyEffect(st->sEff);
  if (auto* col = GetComponent<engine::SphereCollider>()) {
    // The collider is on only in states with an action for wall contact; a sphere also takes the
    // state's radius, while a box keeps its own size.
    col->SetEnabled(st->Action_HitWall != nullptr);
    if (st->Action_HitWall) col->radius = st->fCollideRadius;
  } else if (auto* box = GetComponent<engine::BoxCollider>()) {
    box->SetEnabled(st->Action_HitWall != nullptr);
  }
  _RunTimeTriggers(true);
}

void ShootObj::_RunTimeTriggers(bool bAtZero) {
  // A cluster may change the state: the walk goes on at the next index of whatever state is current.
  for (size_t i = 0; mCurStateConf && i < mCurStateConf->arTimeTrigger.size(); ++i) {
    const ShootTimeTriggerActionConf& tt = mCurStateConf->arTimeTrigger[i];
    // Frames in (last, current] are due, so a trigger fires once even when a step covers several
    // frames: a step from 3 to 5.5 runs 4 and 5, and the next starts above 5.5. Frame 0 does not
    // fall in that range and is run on state entry instead.
    const bool due = bAtZero ? tt.frame == 0 : (tt.frame > fLastFrame && tt.frame <= fCurFrame);
    if (due) ExecuteActionList(&tt.ActionClust);
    if (_Ended()) return;
  }
}

void ShootObj::_EndOnFalse(bool ok) {
  if (!ok) DeactivateWaitDestroy();
}

void ShootObj::OnUpdate(float time) {
  if (m_bWaitDestroy) return;
  mTimeCtrl->Update(time);
  fLastFrame = fCurFrame;
  // A step of 0.02 s is one frame at 50 per second; under a hit lag scale of 0.1 it is 0.1 frame,
  // which slows motion, boxes and triggers together.
  fCurFrame += mTimeCtrl->TimeScale() * time * kFps;
  if (!mCurStateConf) {
    if (ShootMgr* mgr = Mgr()) mgr->DestroyShoot(this);
    else gameObject()->SetActive(false);
    return;
  }
  if (!mMotion) return;
  engine::Vector3 d;
  if (mMotion->GetDeltaMove(fLastFrame, fCurFrame, d)) {
    const ShootMotionConf* mc = mCurStateConf->motion.get();
    engine::Transform* tr = transform();
    mvLastPos = tr->position();
    engine::Vector3 p = mvLastPos + d;
    if (mc && mc->bInBounds)
      if (Battle* b = Battle::Cur(); b && b->GetScene()) {
        const engine::Bounds bb = b->GetScene()->GetMovableBounds();
        p.x = std::clamp(p.x, bb.min().x, bb.max().x);
        p.z = std::clamp(p.z, bb.min().z, bb.max().z);
      }
    // Keeps the clearance over the ground and drops the motion's own vertical part: y 3 over
    // ground 1 becomes y 4 over ground 2.
    if (mc && mc->bKeepHeight) p.y = mvLastPos.y - GroundAt(mvLastPos.x, mvLastPos.z) + GroundAt(p.x, p.z);
    tr->SetPosition(p);
    if (mc && mc->bTurnToMoveDir && d.SqrMagnitude() >= 0.0001f) tr->SetRotation(engine::LookRotation(p - mvLastPos));
  } else {
    // The motion is over: a cluster that returns true keeps the projectile going, for instance by
    // changing the state; no cluster, or false, ends it.
    const ShootActionClust* te = mCurStateConf->Action_TimeEnd.get();
    if (!te || !ExecuteActionList(te)) {
      DeactivateWaitDestroy();
      return;
    }
  }
  if (!mCurStateConf || _Ended()) return;
  if (const ShootActionClust* cg = mCurStateConf->Action_HitGround.get()) {
    const engine::Vector3 p = GetPos();
    // Ground counts as hit from 0.1 below it: over ground 2 the cluster runs at y 1.85 but not at
    // 1.95.
    if (p.y <= GroundAt(p.x, p.z) - 0.1f && !ExecuteActionList(cg)) {
      DeactivateWaitDestroy();
      return;
    }
  }
  if (!mCurStateConf || _Ended()) return;
  _UpdateAttackBoxes();
  _UpdateForceFields();
  _RunTimeTriggers(false);
}

void ShootObj::_UpdateAttackBoxes() {
  if (!mAttBoxMgr || !mCurStateConf) return;
  const ShootAttackBoxConf* cur = nullptr;
  for (const ShootAttackBoxConf& b : mCurStateConf->arAttBox) {
    const bool open = fCurFrame >= b.fStartFrame && fCurFrame < b.fEndFrame;
    // A window that the step passes whole still opens for this step: frames 5 to 6 with a step
    // from 4.8 to 6.2. When windows overlap, the first in the config wins, as there is one box.
    const bool jumped = fLastFrame < b.fStartFrame && fCurFrame >= b.fEndFrame;
    if (open || jumped) {
      cur = &b;
      break;
    }
  }
  mAttBoxMgr->SetCurAttackBox(cur);
}

void ShootObj::_UpdateForceFields() {
  Battle* battle = Battle::Cur();
  ForceFieldMgr* ffm = ForceFieldMgr::ForBattle(battle);
  if (!battle || !ffm || !mCurStateConf) return;
  for (const ShootForceFieldConf& f : mCurStateConf->arForceField) {
    if (!(f.frame > fLastFrame && f.frame <= fCurFrame) || !f.ffconf) continue;
    ForceFieldMgr::ForceFieldCreateParam p;
    p.mCaster = mPlayer.Get();
    p.mConf = f.ffconf;
    const engine::Vector3 pos = GetPos();
    p.vPos = {pos.x, GroundAt(pos.x, pos.z), pos.z};
    p.eFace = GetDir().x > 0 ? 2 : 1;
    ffm->CreateForceField(p);
  }
}

// ---- clusters -------------------------------------------------------------------

bool ShootObj::ExecuteActionList(const ShootActionClust* c) {
  if (!c) return false;
  // Creations, scripts and actions can destroy this object; the handle is tested after each, and
  // no member may be used once it is empty.
  engine::Handle<ShootObj> self(this);
  // Only the deciding device picks targets and creates shots; effects, sounds, scripts, blurs and
  // actions run wherever the cluster is executed. The target is picked first, so shots created
  // below inherit it.
  const bool decide = IsDecider();
  if (decide && c->SelTarg) SelectTarget(c->SelTarg->eSort, c->SelTarg->fRadius);
  for (const ShootEffConf& e : c->arEffConf) EmitEffect(e.sFile, GetPos());
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur())
    for (const BattleAudioConf& a : c->arAudio) audio->PlayBattleSound(a);
  if (decide)
    for (const ShootCreateShoot& cs : c->arCreateShoot) {
      std::shared_ptr<const ShootConf> pro = ShootConfMgr::Instance().GetPro(cs.nID);
      ShootMgr* mgr = Mgr();
      if (!pro || !mgr) continue;
      ShootCreateParam p;
      p.mPlayer = mPlayer.Get();
      p.mPro = pro;
      p.mTarget = mTarget.Get();
      p.mSkill = mSkill;
      p.vInitPos = transform()->TransformPoint(cs.vOffset);
      p.vDir = transform()->rotation() * cs.vLookAt;
      mgr->CreateShoot(p);
      if (!self) return false;
    }
  ScriptMgr& script = ScriptMgr::Instance();
  for (const ShootCallScript& sc : c->arCallScript) {
    if (sc.func.empty() || !script.env() || !mShootConf) continue;
    static constexpr lua::SandboxEnv kShootEnv{"shoot"};  // the projectile's document names the function
    script.ScriptDataCall(kShootEnv, "Shoot" + std::to_string(mShootConf->id) + "." + sc.func, {lua::LuaValue::Object(this)});
    if (!self) return false;
  }
  // Projectiles play the radial blurs only.
  for (const PlayerActBlurConf& b : c->aBlur) {
    const bool out = b.eMode == PlayerActBlurConf::eBlurMode::radial_out;
    if (!out && b.eMode != PlayerActBlurConf::eBlurMode::radial_in) continue;
    if (b.bIsFollow) {
      if (out) CEffectManager::PlayPostBlurRadialOut(gameObject(), b.fBlurRange, b.fTimeLengthIn, b.fTimeLengthOut);
      else CEffectManager::PlayPostBlurRadialIn(gameObject(), b.fBlurRange, b.fTimeLengthIn, b.fTimeLengthOut);
    } else if (out) {
      CEffectManager::PlayPostBlurRadialOut(transform()->position(), b.fBlurRange, b.fTimeLengthIn, b.fTimeLengthOut);
    } else {
      CEffectManager::PlayPostBlurRadialIn(transform()->position(), b.fBlurRange, b.fTimeLengthIn, b.fTimeLengthOut);
    }
  }
  bool ok = true;
  for (const ShootActionConf& a : c->arAction) {
    // The action stands before && so that it runs even after an earlier one returned false; one
    // false is enough to make the cluster false.
    ok = ExecuteShootAction(a) && ok;
    if (!self) return false;
  }
  return ok;
}

// The meaning of nID depends on the type: a state id for "state", a hit profile for "hittarget".
// Only "destroy" returns false; an unknown type is passed over as a success.
bool ShootObj::ExecuteShootAction(const ShootActionConf& a) {
  if (a.sType == "destroy") return false;
  if (a.sType == "state") {
    ChangeState(a.nID);
    return true;
  }
  if (a.sType == "hittarget") {
    if (PlayerMain* t = mTarget.Get()) HitDirect(t, a.nID);
    return true;
  }
  return true;
}

// ---- hits -----------------------------------------------------------------------

bool ShootObj::CheckCanHitPlayer(PlayerMain* pl, const ShootAttackBoxConf* conf) const {
  const Battle* b = Battle::Cur();
  if (!b || b->mState == Battle::State::end || !pl || pl->IsHPZero()) return false;
  // Direct hits bring no box and so no team filter, only the battle and health tests above.
  if (!conf) return true;
  PlayerMain* owner = mPlayer.Get();
  switch (conf->mTargType) {
    case PlayerDef::eTargFilter::all: return true;
    case PlayerDef::eTargFilter::noself: return pl != owner;
    // Compares with the team stored at Init, which holds even when the owner is gone.
    case PlayerDef::eTargFilter::enemy: return pl != owner && TeamOf(pl) != nTeam;
  }
  return false;
}

bool ShootObj::CheckBoxCanHitPlayer(PlayerMain* pl, const ShootAttackBoxConf* conf) const {
  return CheckCanHitPlayer(pl, conf) && conf && !mHitHist->CheckHist(pl, conf->nUniqueID);
}

void ShootObj::TriggerHitPlayer(PlayerMain* pl, ShootAttackBox* box, engine::Transform* trHitPoint) {
  if (!box || !CheckBoxCanHitPlayer(pl, box->m_Conf)) return;
  // Set before the damage call, as PostProcHitPlayer reads it to record the hit under this box.
  mLastHitBoxConf = box->m_Conf;
  BattleDamage::PlayerHitByShoot(this, pl, box->m_Conf->m_Box.m_nHitProID, mSkill.get(), trHitPoint, box);
}

void ShootObj::_RunHitTrigger() {
  if (!mCurStateConf) return;
  // The count must match exactly and the first match ends the walk: with triggers for 1 and 3, a
  // count of 2 runs none.
  const int n = mHitHist->GetHitCount();
  for (const ShootHitTriggerActionConf& ht : mCurStateConf->arHitTrigger) {
    if (ht.nCount != n) continue;
    _EndOnFalse(ExecuteActionList(&ht.ActionClust));
    return;
  }
}

void ShootObj::PostProcHitPlayer(PlayerMain* pl) {
  ++ShootMgr::nShootHits;
  // Recorded before the trigger runs, so that its count includes this hit and a state change there
  // clears it with the rest. Direct hits have no box and add no record.
  if (mLastHitBoxConf) mHitHist->Add(pl, mLastHitBoxConf->nUniqueID);
  if (mCurStateConf) mTimeCtrl->SetHitLag(mCurStateConf->hitlag.fDuration, mCurStateConf->hitlag.fTimeScale);
  _RunHitTrigger();
}

void ShootObj::HandelHitSceneObj(SceneObj* obj, const ShootAttackBoxConf* conf, engine::Vector3 vHitPos) {
  if (!obj || !conf) return;
  engine::Handle<ShootObj> self(this);
  BattleDamage::ShootHitSceneObj(this, obj, conf->m_Box.m_nHitProID, mSkill.get(), vHitPos);
  if (!self || !mCurStateConf) return;
  mTimeCtrl->SetHitLag(mCurStateConf->hitlag.fDuration, mCurStateConf->hitlag.fTimeScale);
  _RunHitTrigger();
}

void ShootObj::HitDirect(PlayerMain* pl, int nHitProID) {
  if (!pl) {
    LogMgr::LogWarning(LogMgr::LOG_BATTLE, "ShootObj.HitDirect: missing target");
    return;
  }
  if (!CheckCanHitPlayer(pl, nullptr)) return;
  // Keeps PostProcHitPlayer from charging this hit to the box that struck last.
  mLastHitBoxConf = nullptr;
  engine::Transform* hit = pl->mModel && pl->mModel->m_HitEffectBind ? pl->mModel->m_HitEffectBind : pl->transform();
  BattleDamage::PlayerHitByShoot(this, pl, nHitProID, mSkill.get(), hit, nullptr);
}

engine::Vector3 ShootObj::GetAttackDir(PlayerMain* pl) const {
  const ShootAttackBox* box = mAttBoxMgr ? mAttBoxMgr->mAttBox.Get() : nullptr;
  const ShootAttackBoxConf* conf = box && box->bEnable ? box->m_Conf : nullptr;
  if (!conf) return _DirToFaceDir(GetDir());
  // Only speed returns the flight direction as it stands; the others pass through _DirToFaceDir.
  // With expand the direction runs from the projectile to the victim, so it differs between
  // victims on opposite sides.
  switch (conf->eDir) {
    case ShootAttackBoxConf::eDirType::start_face: return _DirToFaceDir(vStartDir);
    case ShootAttackBoxConf::eDirType::speed: return GetDir();
    case ShootAttackBoxConf::eDirType::speed_face: return _DirToFaceDir(GetDir());
    case ShootAttackBoxConf::eDirType::expand: return _DirToFaceDir((pl ? pl->GetPos() : GetPos()) - GetPos());
  }
  return _DirToFaceDir(GetDir());
}

// ---- targets --------------------------------------------------------------------

PlayerMain* ShootObj::SelectTarget(PlayerDef::eTargetSort eSort, float fRadius) {
  return SelectTargetExcept(eSort, fRadius, nullptr);
}

// Takes characters of other teams within the radius, the edge included. With none, the old target
// is cleared; without a battle it is kept and null is returned.
PlayerMain* ShootObj::SelectTargetExcept(PlayerDef::eTargetSort eSort, float fRadius, PlayerMain* plExcept) {
  Battle* battle = Battle::Cur();
  if (!battle) return nullptr;
  const engine::Vector3 p = GetPos();
  std::vector<PlayerMain*> cand;
  for (PlayerMain* pl : ShootMgr::ModeCharacters())
    if (TeamOf(pl) != nTeam && pl != plExcept && engine::Vector3::Distance(pl->GetPos(), p) <= fRadius) cand.push_back(pl);
  if (cand.empty()) {
    mTarget = nullptr;
    return nullptr;
  }
  PlayerMain* pick = mTarget.Get();
  if (eSort == PlayerDef::eTargetSort::eRandom) {
    pick = cand[static_cast<size_t>(battle->mRandCache.RangeI(0, static_cast<int32_t>(cand.size())))];
  } else if (eSort == PlayerDef::eTargetSort::eNearest) {
    // A candidate at 999 or farther does not beat this start value, and pick then stays the old
    // target. On equal distances the first in mode order wins.
    float best = 999;
    for (PlayerMain* pl : cand)
      if (float d = engine::Vector3::Distance(pl->GetPos(), p); d < best) {
        best = d;
        pick = pl;
      }
  } else {
    pick = cand.front();
  }
  mTarget = pick;
  return pick;
}

// ---- ending ---------------------------------------------------------------------

void ShootObj::DeactivateWaitDestroy() {
  // The guard makes the end, and the notice to the manager, happen once; DeactivateWaitDestroy_Imp
  // alone ends the projectile without the notice.
  if (_Ended()) return;
  DeactivateWaitDestroy_Imp();
  if (ShootMgr* mgr = Mgr()) mgr->NotifyShootDeactivate(this);
}

void ShootObj::DeactivateWaitDestroy_Imp() {
  if (_Ended()) return;
  if (auto* col = GetComponent<engine::SphereCollider>()) col->SetEnabled(false);
  if (mAttBoxMgr) mAttBoxMgr->SetCurAttackBox(nullptr);
  if (!lstGoFlyEff.empty()) FadeOut(lstGoFlyEff.back());
  // Must come before StartCoroutine, or it would stop the wait routine just started and leave the
  // projectile unhidden.
  StopAllCoroutines();
  m_bWaitDestroy = true;
  mWaitRoutine = StartCoroutine(WaitFlyEffect(engine::Handle<ShootObj>(this)));
}

// ---- queries and effects ----------------------------------------------------------

engine::Vector3 ShootObj::GetPos() const { return transform()->position(); }
engine::Vector3 ShootObj::GetDir() const { return transform()->forward(); }

PlayerMain* ShootObj::GetLastHit() const {
  const ShootHitHistory::HitRec* r = mHitHist->GetLast();
  return r ? r->pl.Get() : nullptr;
}

void ShootObj::EmitEffect(const std::string& sEff, engine::Vector3 vPos) {
  if (Battle* b = Battle::Cur(); b && !sEff.empty()) b->SpawnPubEffect_Sync(sEff, vPos);
}

void ShootObj::_ChangeFlyEffect(const std::string& sName) {
  if (!lstGoFlyEff.empty()) {
    engine::GameObject* live = lstGoFlyEff.back().Get();
    const EfPersistObj* ef = live ? live->GetComponent<EfPersistObj>() : nullptr;
    // An effect of the same name still running is kept, so a state change does not restart it; the
    // name compared is the one set after Instantiate below.
    if (ef && live->activeInHierarchy() && ef->IsRunning() && live->name() == sName) return;
    FadeOut(lstGoFlyEff.back());
  }
  if (sName.empty()) return;
  std::shared_ptr<engine::Template> t = EffectResourceMgr::Instance().GetEffectPrefab(sName);
  if (!t) return;
  engine::GameObject* go = engine().Instantiate(t);
  // Only a looping effect flies with the projectile, and fades when it ends.
  EfPersistObj* ef = go ? go->GetComponent<EfPersistObj>() : nullptr;
  if (!ef) {
    if (go) engine().Destroy(go);
    return;
  }
  go->SetName(sName);
  go->transform()->SetPosition(GetPos());
  go->transform()->SetRotation(transform()->rotation());
  go->transform()->SetParent(transform(), true);
  // The effect slows with the projectile's hit lag; read by handle, as the effect may outlive it.
  ef->mcbGetTimeScale = [self = engine::Handle<ShootObj>(this)] {
    const ShootObj* s = self.Get();
    return s ? s->GetTimeScale() : 1.0f;
  };
  PlayerEffectMgr::_FilterEffectDirection(go->transform(), GetDir().x > 0 ? 2 : 1);
  lstGoFlyEff.emplace_back(go);
}

// ---- wall contact ---------------------------------------------------------------

void ShootObj::_OnWallContact(const engine::Collision& other) {
  // Contacts that arrive while the projectile waits to be hidden are dropped; otherwise a cluster
  // could run after its end.
  if (!mCurStateConf || m_bWaitDestroy || !mCurStateConf->Action_HitWall) return;
  if (other.layer == LayerOf(engine(), "Player")) return;
  _EndOnFalse(ExecuteActionList(mCurStateConf->Action_HitWall.get()));
}

void ShootObj::OnContactCollisionEnter(const engine::Collision& other) { _OnWallContact(other); }
void ShootObj::OnContactTriggerEnter(const engine::Collision& other) { _OnWallContact(other); }

// Layer names are set before the projectile components are registered, because
// ShootAttackBoxMgr::Awake looks layers up by name and leaves out those it does not find.
void RegisterShootComponents(engine::Engine& eng) {
  // The fight's layers: characters and scene objects, which projectile boxes look for.
  ProjectLayers::Name(eng.physics());
  engine::ComponentRegistry& reg = eng.components();
  reg.RegisterWithFields<engine::SphereCollider>("SphereCollider");
  reg.Register<ShootObj>("ShootObj");
  reg.RegisterWithFields<ShootAttackBoxMgr>("ShootAttackBoxMgr");
  reg.RegisterWithFields<ShootAttackBox>("ShootAttackBox");
  RegisterSceneObjComponents(reg);
  RegisterForceFieldComponents(reg);
}
