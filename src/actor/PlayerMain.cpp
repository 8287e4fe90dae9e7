/*
 * Acts as the hub of one character: it owns or links the parts that do the work (input, state
 * machine, targets, model, skills, sound, board) and steps them in a fixed order. Awake gathers
 * what the template carries and InitComponents makes the logic parts; OnPlayerBuildComplete then
 * starts the state machine, sizes the hit box from the model and makes the board, and stops early
 * without a state manager. OnUpdateLogic settles state and position, OnUpdateVisual shows them,
 * and OnLateUpdate steps battle sync and seats a rider. The fight, AI, unit states and triggers
 * are reached through assignable functions, so a feature left unassigned is skipped.
 */
#include "actor/PlayerMain.h"

#include <algorithm>
#include <cmath>

#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/Player.h"
#include "actor/attachments/PlayerAttachments.h"
#include "actor/act/PlayerActTiming.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/PlayerInfoBoard.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerModel.h"
#include "actor/act/PlayerGrab.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/act/PlayerAttackBox.h"
#include "actor/act/PlayerRootMotionCalc.h"
#include "actor/PlayerResMgr.h"
#include "actor/skill/PlayerSkillCDShakeCtrl.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "actor/PlayerUstateAttr.h"
#include "Def/Common.pb.h"
#include "core/GameUtils.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "data/AudioResourceMgr.h"
#include "data/GameLang.h"
#include "platform/engine/CharacterController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/lua/LuaClass.h"
#include "platform/widgets/Label.h"
#include "script/MainRoleScriptInterface.h"
#include "script/ScriptMgr.h"

namespace {

// Distance in scene units at which the linear fade of the character's own sound sources ends.
constexpr float kAudioMaxDistance = 30.0f;

// Depth-first search below t; t itself is not tested and must not be null. A child is compared
// before its own subtree, and that subtree before the next sibling: with children A (holding X)
// and X, the X under A is returned. Null when no descendant has the name.
engine::Transform* FindDeep(engine::Transform* t, std::string_view name) {
  for (engine::Transform* ch : t->Children()) {
    if (ch->gameObject()->name() == name) return ch;
    if (engine::Transform* f = FindDeep(ch, name)) return f;
  }
  return nullptr;
}

}  // namespace

PlayerMain::PlayerMain() = default;
PlayerMain::~PlayerMain() = default;

// ---- life cycle ----------------------------------------------------------------

void PlayerMain::Awake() {
  engine::GameObject* go = gameObject();
  // The attack-box holder comes with the character's template.
  if (auto* abm = go->GetComponentInChildren<PlayerAttackBoxMgr>(true)) {
    // The link goes both ways: this class steps the manager and tells it the facing, and the
    // manager finds its character through m_Player.
    mAttBoxMgr = abm;
    abm->m_Player = this;
  }
  if (fnBindActEffectMgr) mActEffectMgr = fnBindActEffectMgr(*this, false);
  if (engine::Transform* ef = transform()->Find("EfManager"))
    if (auto* gm = ef->gameObject()->GetComponent<PlayerGhostMgr>()) {
      gm->SetPlayer(this);
      mGhostMgr = gm;
    }
  if (engine::Transform* sh = transform()->Find("shadow")) {
    mShadow = sh->gameObject()->GetComponent<PlayerShadow>();
    if (auto* r = sh->gameObject()->GetComponentInChildren<engine::Renderer>(true)) {
      goOriShadow = r->gameObject();
      // Drawn after the scene's opaque geometry and before the transparent effects.
      if (auto m = r->sharedMaterial()) m->SetRenderQueue(2999);
    }
  }
  // PlayActAudio uses channels 0 to 2 as indexes into this list, so it must hold three entries. A
  // list that already has them is kept.
  if (arAudio.size() < 3) {
    arAudio.clear();
    arAudio.reserve(3);
    for (int i = 0; i < 3; ++i) {
      auto* src = go->AddComponent<engine::AudioSource>();
      src->maxDistance = kAudioMaxDistance;
      src->rolloffMode = engine::AudioRolloffMode::Linear;
      arAudio.push_back(PlayerAudioPlayer{src, false});
    }
  }
  if (!mGrab) mGrab = std::make_unique<PlayerGrab>(this);
}

// Each part is made only if it is missing, so a second call keeps the existing parts and what they
// hold; only MP is set back to 0 every time. On a first call a part's constructor gets this
// character while the parts created below it are still null.
void PlayerMain::InitComponents() {
  if (!mPlayerAttr) mPlayerAttr = std::make_unique<PlayerAttr>(this);
  if (!mPlayerMtrlCtrl) mPlayerMtrlCtrl = std::make_unique<PlayerMaterialControl>(this);
  if (!mUstateMgr && fnCreateUstateMgr) fnCreateUstateMgr(this);  // unit states
  if (!mInput) mInput = std::make_unique<PlayerInput>(this);
  if (!mStateMgr) mStateMgr = std::make_unique<PlayerStateMgr>(this);
  if (!mTargetMgr) mTargetMgr = std::make_unique<PlayerTargetMgr>(this);
  if (!mTriggerMgr && fnCreateTriggerMgr) fnCreateTriggerMgr(this);
  if (!mModel) mModel = std::make_unique<PlayerModel>(this);
  if (mPlayerAttr) mPlayerAttr->SetMP(0);
}

void PlayerMain::Start() {
  transform()->SetEulerAngles(engine::Vector3(0, 90, 0));
  transform()->SetLocalScale(engine::Vector3(0.9f, 0.9f, 0.9f));
  m_SkillCDShakeCtrl = std::make_unique<PlayerSkillCDShakeCtrl>(this);
  nBeHitCombo = 0;
  // NotifyBeHit drops every hit until this is set.
  bStarted = true;
  // The reset below clears every resistance set before Start; the fixed facing is the one setting
  // carried across it.
  const bool fixFace = mResistance.bFixFace;
  mResistance = PlayerResistance{};
  mResistance.bFixFace = fixFace;
}

// The material control gets its Destroy call while the pointer still holds it. The board is an
// object of its own, so it has to be destroyed explicitly here.
void PlayerMain::OnDestroy() {
  if (mPlayerMtrlCtrl) mPlayerMtrlCtrl->Destroy();
  mPlayerMtrlCtrl.reset();
  mShadow.Reset();
  goOriShadow.Reset();
  goShadowEffect.Reset();
  _DestroyInfoBoard();
}

void PlayerMain::OnPlayerBuildComplete() {
  if (mModel) mModel->OnStart();
  if (mPlayerMtrlCtrl) mPlayerMtrlCtrl->RebuildPartList();
  if (!mStateMgr) return;
  // A real side is needed before the first step: for a facing of none, TransformDir uses a sign of
  // 0 and the forward part of any offset is lost.
  if (mStateMgr->eFaceDir == ePlayerFaceDir::none) mStateMgr->eFaceDir = ePlayerFaceDir::right;
  // In a fight the character enters through the born state, and OnPlayerStateChange calls
  // NotifyBornOK when it leaves that state. Elsewhere it stands at once.
  mStateMgr->Start(_IsBattle() ? ePlayerState::born : ePlayerState::stand);
  if (mModel) {
    mModel->PlayAnimation(mStateMgr->sCurAnmName);
    // Noted as already playing, otherwise the next OnUpdateVisual would see a new name and start
    // the same animation again.
    sOldAnmName = mStateMgr->sCurAnmName;
  }
  // The facing may have been written straight into the state manager above, so the model, attack
  // boxes and mount are told of it here.
  OnFaceChange(mStateMgr->eFaceDir);
  if (!mBattleSkills) mBattleSkills = std::make_unique<PlayerBattleSkillMgr>(this);
  if (_IsBattle()) mBattleSkills->InitForBattle();
  if (_IsBattle() && !mSync) mSync = std::make_unique<PlayerBattleSyncStatus>(this);
  if (mTriggerMgr && fnTriggerBuildComplete) fnTriggerBuildComplete(this);
  // The body's passive hit box, sized by the model.
  engine::GameObject* model = mModel ? mModel->goModel.Get() : nullptr;
  if (PlayerModelInfo* info = model ? model->GetComponent<PlayerModelInfo>() : nullptr) {
    // A rebuild reuses the box of the earlier model and only gives it new measures.
    CPassiver* box = mHitBox.Get();
    if (!box) box = gameObject()->AddComponent<CPassiver>();
    box->DoInit(false);
    box->SetEnabled(true);
    // The box stands on the character's origin and is centred on it in x and z: radius 0.5 and
    // height 2 give (-0.5, 0, -0.5) to (0.5, 2, 0.5).
    const float r = info->fRoleRadius, h = info->fRoleHeight;
    box->m_Min = engine::Vector3(-r, 0, -r);
    box->m_Max = engine::Vector3(r, h, r);
    box->m_CullingMask = 0;
    mHitBox = box;
  }
  if (mOwner && mOwner->mParamEx.bShowUIInfo) {
    _CreateInfoBoard();
    UpdateInfoBoard();
    SetTitleForGuildDungeon();
  }
}

// ---- frame steps ---------------------------------------------------------------

void PlayerMain::FetchStep(int level) const {
  // Level 0 asks for the first 256 bytes of this object, four lines of 64. Any other level reads
  // the pointers to the parts and asks for what they point at, so it gains most when level 0 was
  // called some time before. Both are only hints to the processor: results do not change, and a
  // null part does no harm.
  if (level == 0) {
    for (int line = 0; line < 4; ++line) __builtin_prefetch(reinterpret_cast<const char*>(this) + 64 * line);
    return;
  }
  __builtin_prefetch(gameObject());
  __builtin_prefetch(mInput.get());
  __builtin_prefetch(mStateMgr.get());
  __builtin_prefetch(mTargetMgr.get());
  __builtin_prefetch(mAttBoxMgr);
  __builtin_prefetch(mUstateMgr);
  __builtin_prefetch(mPlayerMtrlCtrl.get());
  __builtin_prefetch(mBattleSkills.get());
}

// The order of the steps matters. Input and a possible death come first, then target and AI, so
// that the state machine runs on this frame's decisions; attack boxes and unit states follow the
// state it reached. Placement comes near the end, after the steps that may move the character.
void PlayerMain::OnUpdateLogic(float t) {
  // The AI's own object is read only by its step below, once a frame, and has left the caches
  // since the last frame: asked for now, its two lines arrive while the input and target steps run.
  if (mAI) {
    __builtin_prefetch(mAI);
    __builtin_prefetch(reinterpret_cast<const char*>(mAI) + 64);
  }
  // Both answers are taken once and serve the whole step, so the target check and the skill update
  // below agree with each other even if the fight ends in between. Hold can be true only in
  // battle.
  const bool battle = _IsBattle();
  const bool hold = battle && fnBattleHoldsLogic && fnBattleHoldsLogic();
  // Asked again for the AI only where a death may have ended the fight meanwhile.
  bool aiHold = hold;
  if (hold && mInput) mInput->ClearOnce();
  if (mInput) mInput->DoUpdate();
  // Death is not handled while the current state is passive: a character brought to zero in such a
  // state gets here again each frame until the state ends.
  if (IsHPZero() && !_IsCurPassive()) {
    OnHPZero();
    // The dead state is tried first; only if the state manager refuses it is the character sent
    // into hurtfly instead.
    if (mStateMgr && !mStateMgr->SetStateByTypeParam(ePlayerState::dead, 331)) mStateMgr->SetStateByTypeParam(ePlayerState::hurtfly, 310);
    // The other devices enter the state just taken, not state none.
    if (IsSyncActive()) mSync->SendKillSelf(mStateMgr ? mStateMgr->m_curStateParam : 0);
    aiHold = _IsBattle() && fnBattleHoldsLogic && fnBattleHoldsLogic();
  }
  if (battle && !hold && mTargetMgr) mTargetMgr->ValidateTarget(t);
  // The target check taken there serves this step only, however it ends.
  struct EndStep {
    // Holds the raw pointer until the function returns, so mTargetMgr must not be replaced during
    // the step.
    PlayerTargetMgr* m;
    ~EndStep() {
      if (m) m->EndFrameStep();
    }
  } endStep{mTargetMgr.get()};
  if (mAI && fnAIUpdate) fnAIUpdate(mAI, t, aiHold);  // AI
  // Timers run down before the state machine looks at them. An entry that reaches zero or less is
  // removed, after which GetCountDown gives 0: with 0.05 left and a step of 0.1 it falls to -0.05
  // and is dropped, so a negative time is not seen after this step.
  for (CountDown& c : lstCountDown) c.time -= t;
  std::erase_if(lstCountDown, [](const CountDown& c) { return c.time <= 0; });
  if (mStateMgr) mStateMgr->UpdateFrame(t);
  if (mAttBoxMgr) mAttBoxMgr->DoUpdate(t);
  if (mUstateMgr && fnUpdateUstates) fnUpdateUstates(mUstateMgr, t);  // unit states
  if (mPlayerMtrlCtrl) mPlayerMtrlCtrl->Update(t);
  if (battle && !hold && mBattleSkills) mBattleSkills->Update(t);
  // Bounds before ground: the first may change x and z, and the ground height has to be looked up
  // at the point where the character ends up.
  _RestrictWithMoveBounds();
  _RestrictWithGround();
  if (mGrab) mGrab->DoUpdate(t);
  // Placed after the steps above so that it overrides any movement they made; a pinned character
  // returns to its start point, height included.
  if (mResistance.bFixPosition && mOwner) transform()->SetPosition(mOwner->vInitPos);
  if (mModel && mModel->mRootMotion && mStateMgr) mModel->mRootMotion->UpdateFrame(mStateMgr->sCurAnmName, mStateMgr->fCurAnmFrame);
  if (PetMain* pet = mPet.Get(); pet && pet->gameObject()->activeInHierarchy()) pet->DoUpdate(t);
}

void PlayerMain::OnUpdateVisual(float t) {
  if (mActEffectMgr && fnActEffectUpdate) fnActEffectUpdate(*this, t);
  if (PlayerWing* wing = mWing.Get()) wing->DoUpdate(t, mStateMgr ? mStateMgr->mStateMgrBattleAttr.nWingState : 0);
  const int state = mStateMgr ? mStateMgr->CurStateType() : 0;
  if (m_SkillCDShakeCtrl) m_SkillCDShakeCtrl->Update(t);
  if (mModel && mStateMgr && mModel->HasAnimation()) {
    const std::string& name = mStateMgr->sCurAnmName;
    // An animation is started only when its name changes. Standing and moving blend in over 0.12,
    // while every other state cuts over at once so that its first frames are not smeared.
    if (name != sOldAnmName) {
      if (state == ePlayerState::stand || state == ePlayerState::move) mModel->CrossFadeAnimation(name, 0.12f);
      else mModel->PlayAnimation(name);
      sOldAnmName = name;
    }
    // The frame is set from the state manager on every call, which keeps the pose in step with the
    // act's logic rather than with a clock of the animation.
    mModel->SetAnimationFrame(name, mStateMgr->fCurAnmFrame);
  }
  if (PlayerShadow* sh = mShadow.Get()) {
    const bool show = !(mStateMgr && mStateMgr->IsNoShadow());
    sh->gameObject()->SetActive(show);
    // A mounted character gets a shadow of twice the size.
    const float s = mRide ? 2.0f : 1.0f;
    if (show) sh->transform()->SetLocalScale(engine::Vector3(s, s, s));
  }
}

void PlayerMain::OnLateUpdate() {
  if (mSync && _IsBattle())
    if (engine::Engine* eng = engine::Engine::Current()) mSync->Update(eng->time().deltaTime);
  _SeatOnRide();
}

// Has to name every part that OnLateUpdate serves: a new late step left out here would be missed
// by a caller that asks first. It may be true with nothing to do, as with a sync adapter outside
// battle.
bool PlayerMain::HasLateStep() const { return mSync || mRide; }

// The rider's pelvis onto the mount's back point (the model's origin without a pelvis).
void PlayerMain::_SeatOnRide() {
  RideMain* ride = mRide.Get();
  if (!ride) return;  // most characters: their model is not read
  engine::GameObject* model = mModel ? mModel->goModel.Get() : nullptr;
  if (!model) return;
  engine::Transform* back = ride->GetBackPoint();
  static const std::string kPelvis = "Pelvis";  // asked every frame of a rider
  engine::Transform* pelvis = mModel->GetTagPointByName(kPelvis);
  // Moves the model by the gap between the two points and leaves the character's own transform
  // alone. With the back point at height 1.5 and the pelvis at 1.0 the gap is 0.5 upwards.
  model->transform()->Translate(back->position() - (pelvis ? pelvis : model->transform())->position());
}

// ---- placement -----------------------------------------------------------------

void PlayerMain::_RestrictWithGround() {
  engine::Vector3 p = transform()->position();
  float y = 0;
  // Where no ground is found, the height stays as it is.
  if (!fnGroundHeight || !fnGroundHeight(p.x, p.z, y)) return;
  // On the ground and in the scene the height is set to the ground's, up or down; otherwise the
  // character is only kept from sinking below it. With ground at 1.0, one standing at 1.3 is put
  // at 1.0, one in the air at 1.3 stays there, and one in the air at 0.8 is lifted to 1.0.
  if (mStateMgr && !mStateMgr->IsOffGround() && IsInScene()) {
    p.y = y;
  } else {
    if (mResistance.bFixPosition) return;
    p.y = std::max(y, p.y);
  }
  transform()->SetPosition(p);
}

void PlayerMain::_RestrictWithMoveBounds() {
  if (eInSceneState == ePlayerInSceneState::none || eInSceneState == ePlayerInSceneState::born ||
      eInSceneState == ePlayerInSceneState::beyond_bound || mResistance.bFixPosition || mResistance.bNoBounds)
    return;
  engine::Vector3 lo, hi;
  if (!fnMovableBounds) return;
  // From here on the character counts as fully in the scene, even when no bounds are given just
  // now. Entering, born and out-of-bounds characters have already returned above and keep their
  // state.
  eInSceneState = ePlayerInSceneState::normal;
  if (!fnMovableBounds(lo, hi)) return;
  engine::Vector3 p = transform()->position();
  // A body lying dead is not pulled back inside the bounds, but the blocker below still pushes it
  // out.
  if (!mStateMgr || mStateMgr->CurStateType() != ePlayerState::deadlie) {
    const float margin = ClientSettings::fMoveBoundsMargin;
    // The margin applies to x only: bounds 0 to 10 with margin 1 allow 1 to 9. The inner max keeps
    // the upper limit from falling below the lower one, which std::clamp does not allow: bounds 0
    // to 1 with margin 1 would give 1 to 0, and become 1 to 1.
    p.x = std::clamp(p.x, lo.x + margin, std::max(lo.x + margin, hi.x - margin));
    p.z = std::clamp(p.z, lo.z, std::max(lo.z, hi.z));
  }
  // Out of the active blocker through its nearer pair of faces.
  engine::Bounds blk;
  if (fnBlockerBounds && fnBlockerBounds(blk)) {
    const engine::Vector3 c = blk.center, e = blk.extents;
    // Offsets from the centre as a share of the half-size, so inside means below 1 on both axes. A
    // blocker without extent on an axis gets 2, which counts as outside and avoids dividing by
    // zero.
    const float rx = e.x > 0 ? (p.x - c.x) / e.x : 2.0f, rz = e.z > 0 ? (p.z - c.z) / e.z : 2.0f;
    if (std::fabs(rx) < 1 && std::fabs(rz) < 1) {
      // The axis with the larger share gives way, which need not be the shorter distance. For a
      // blocker at the origin with half-sizes 3 and 1, a point at x 2.1, z 0.5 has shares 0.7 and
      // 0.5 and is moved to x 3, though the z face is closer.
      if (std::fabs(rx) > std::fabs(rz)) p.x = rx < 0 ? blk.min().x : blk.max().x;
      else p.z = rz < 0 ? blk.min().z : blk.max().z;
    }
  }
  transform()->SetPosition(p);
}

engine::Vector3 PlayerMain::GetPos() const { return transform()->position(); }
void PlayerMain::SetPos(float x, float y, float z) { transform()->SetPosition(engine::Vector3(x, y, z)); }
void PlayerMain::SetOverallScale(float s) { transform()->SetLocalScale(engine::Vector3(s, s, s)); }

// Refused while passive, with a fixed facing or without a state manager. True means the request
// was passed on, not that the side changed.
bool PlayerMain::SetFace(int face) {
  if (_IsCurPassive() || mResistance.bFixFace || !mStateMgr) return false;
  mStateMgr->SetFaceDir(face);
  return true;
}

// Skips the checks of SetFace, so it also turns a passive character or one with a fixed facing.
bool PlayerMain::SetFaceForce(int face) {
  if (mStateMgr) mStateMgr->SetFaceDir(face);
  return true;
}

bool PlayerMain::SetFaceToPlayer(PlayerMain* other) {
  if (!other || _IsCurPassive() || mResistance.bFixFace) return false;
  // Only x decides: from x 5, another at x 3 is to the left. Equal x gives right.
  return SetFace(other->GetPos().x < GetPos().x ? ePlayerFaceDir::left : ePlayerFaceDir::right);
}

void PlayerMain::OnFaceChange(int face) {
  if (mActEffectMgr && fnActEffectFaceChange) fnActEffectFaceChange(*this, face);
  if (mModel) mModel->OnFaceChange(face);
  if (mAttBoxMgr) mAttBoxMgr->OnFaceChange(face);
  if (RideMain* ride = mRide.Get()) ride->SetFace(GetFace());
}

engine::Vector3 PlayerMain::TransformPoint(engine::Vector3 rel) const { return GetPos() + TransformDir(rel); }

// Turns an offset relative to the character into scene axes: its z runs along the scene's x
// towards the facing side, and its x becomes scene depth. Facing left, (0.5, 1, 2) becomes (-2, 1,
// 0.5).
engine::Vector3 PlayerMain::TransformDir(engine::Vector3 rel) const {
  const int face = GetFace();
  const float sign = face == ePlayerFaceDir::left ? -1.0f : face == ePlayerFaceDir::right ? 1.0f : 0.0f;
  return {rel.z * sign, rel.y, rel.x};
}

// False only while passive. A character driven by another device returns true although no act is
// set here; its acts come through sync.
bool PlayerMain::SetAction(int act) {
  if (_IsCurPassive()) return false;
  if (!IsSyncPassive()) SetActionForce(act);
  return true;
}

void PlayerMain::SetActionForce(int act) {
  if (mStateMgr) mStateMgr->SetStateByParam(act);
}

// A configured mount replaces the model's height, which also lifts the info board of a rider.
float PlayerMain::RoleHeight() const {
  if (RideMain* ride = mRide.Get(); ride && ride->mConf) return ride->mConf->fNewHeight;
  return mModel ? mModel->fHeight : 0.0f;
}

engine::Vector3 PlayerMain::GetBeHitPos() const {
  if (mModel && mModel->m_HitEffectBind) return mModel->m_HitEffectBind->position();
  return GetPos();
}

int64_t PlayerMain::GetID() const { return mOwner ? mOwner->i64ID() : 0; }
// Points into the owner's data, so it is good only as long as the owner lives.
const Def::Role* PlayerMain::GetRoleInfo() const { return mOwner ? &mOwner->mRoleInfo : nullptr; }
int32_t PlayerMain::GetLevel() const { return mOwner ? mOwner->mRoleInfo.lvl() : 1; }

std::string PlayerMain::ToString() const {
  return "Player:" + (mOwner ? mOwner->mRoleInfo.name() : std::string()) + ",(" + std::to_string(GetID()) + ")";
}

// ---- count-downs and variables -------------------------------------------------

void PlayerMain::SetCountDown(int32_t id, float time) {
  // One entry per id: setting a running timer again replaces its time and does not add a second
  // one.
  for (CountDown& c : lstCountDown)
    if (c.id == id) {
      c.time = time;
      return;
    }
  lstCountDown.push_back({id, time});
}

float PlayerMain::GetCountDown(int32_t id) const {
  for (const CountDown& c : lstCountDown)
    if (c.id == id) return c.time;
  // An unknown id and one that has run out look the same to the caller.
  return 0;
}

void PlayerMain::SetVar(const std::string& name, std::any v) {
  for (PlVar& pv : lstVar)
    if (pv.name == name) {
      pv.v = std::move(v);
      return;
    }
  lstVar.push_back({name, std::move(v)});
}

// Gives the stored value itself, not a copy, so a later SetVar of that name changes what the
// pointer shows. Null for a name never set.
const std::any* PlayerMain::GetVar(const std::string& name) const {
  for (const PlVar& pv : lstVar)
    if (pv.name == name) return &pv.v;
  return nullptr;
}

// ---- combat hooks --------------------------------------------------------------

void PlayerMain::NotifyHitOther(PlayerMain* target, const PlayerHitResult& hit) {
  if (mTargetMgr) mTargetMgr->SetLastHitPlayer(target);
  // The act's hit-conditioned switches read the hits it landed.
  if (PlayerState* st = mStateMgr ? mStateMgr->curState : nullptr; st && st->mTimeLine) st->mTimeLine->NotifyHit(target, hit);
  // The trigger function serves both directions: 1 marks a hit this character landed, 2 in
  // NotifyBeHit one it took.
  if (mTriggerMgr && fnTriggerNotifyHit) fnTriggerNotifyHit(this, 1, target, hit);
}

void PlayerMain::NotifyBeHit(PlayerMain* attacker, const PlayerHitResult& hit) {
  if (!bStarted) return;
  // Counts hits of every kind. OnPlayerStateChange sets it back to 0 on entering a state that is
  // not passive, so three hits taken without such a break read 3.
  ++nBeHitCombo;
  if (mTargetMgr) mTargetMgr->SetLastAttacker(attacker);
  // Skills and the material's hit timer react to normal hits only; the AI below also hears of bati
  // hits, while unit states and triggers get all kinds.
  if (hit.eBeHitType == eBattlePlayerBeHitType::normalhit) {
    if (mBattleSkills) mBattleSkills->OnPlayerBeHit(hit);
    if (mPlayerMtrlCtrl) mPlayerMtrlCtrl->mTimeEllapsSinceHit = 0;
  }
  // AI
  if (mAI && fnAIBeHit && (hit.eBeHitType == eBattlePlayerBeHitType::normalhit || hit.eBeHitType == eBattlePlayerBeHitType::bati))
    fnAIBeHit(mAI, attacker, hit);
  if (mUstateMgr && fnUstateBeHit) fnUstateBeHit(mUstateMgr, attacker, hit);  // unit states
  if (mTriggerMgr && fnTriggerNotifyHit) fnTriggerNotifyHit(this, 2, attacker, hit);
}

void PlayerMain::OnHPZero() {
  if (mAI && fnAIRelease) fnAIRelease(mAI);  // AI
  if (engine::GameObject* fx = goShadowEffect.Get()) fx->SetActive(false);
  if (PlayerInfoBoard* board = mInfoBoard.Get()) board->NotifyPlayerDie();
  // Only a fight has a death to handle; its script hears of it after the fight did.
  if (!_IsBattle()) return;
  // The fight's handler runs foreign code that may end this character, so a handle is kept across
  // the call and has to be the first thing tested afterwards, before any member is read.
  const engine::Handle<PlayerMain> self(this);
  if (fnBattlePlayerDead && mOwner) fnBattlePlayerDead(mOwner);
  ScriptMgr& sm = ScriptMgr::Instance();
  // The script function is chosen by act type: type 12 calls Act12.OnHPZero.
  if (self && mStateMgr && sm.env())
    sm.ScriptStaticCall("Act" + std::to_string(mStateMgr->nActType) + ".OnHPZero", {lua::LuaValue::Object(this)});
}

// ---- info board ----------------------------------------------------------------

void PlayerMain::_CreateInfoBoard() {
  // A rebuilt character keeps the board it has.
  if (mInfoBoard.Get() || !mOwner || !fnInfoBoardRoot) return;
  PlayerInfoBoardContainer* root = fnInfoBoardRoot();
  if (!root) return;
  const auto* npc = dynamic_cast<const NPC*>(mOwner);
  // Only an NPC whose configured type is "1" asks for the lobby board; other NPCs and players get
  // the ordinary one.
  mInfoBoard = root->CreateInfoBoardForPlayer(mOwner, npc && npc->mNpcRoleConf.type() == "1");
}

void PlayerMain::_DestroyInfoBoard() {
  // The whole object of the board goes, not just the component.
  if (PlayerInfoBoard* board = mInfoBoard.Get()) engine().Destroy(board->gameObject());
  mInfoBoard.Reset();
}

void PlayerMain::UpdateInfoBoard() {
  PlayerInfoBoard* board = mInfoBoard.Get();
  if (!board) return;
  // A hidden board is neither placed nor refreshed. UpdateSelfActive has to come first, as it is
  // what shows the board again.
  if (!board->UpdateSelfActive()) return;
  // The anchor is the top of the head: feet at height 1 and a role height of 1.8 give 2.8.
  board->SetPosition(GetPos() + engine::Vector3{0, RoleHeight(), 0});
  board->RefreshBattleInfo(engine().time().deltaTime);
}

void PlayerMain::SetTitleForGuildDungeon() {
  if (!fnCurSceneCate || fnCurSceneCate() != Def::SCENE_LOBBY_GUILD_DUNGEON || !mOwner) return;
  PlayerInfoBoard* board = mInfoBoard.Get();
  if (!board || !board->mTxtInfo1.Get()) return;
  widgets::Label* second = board->mTxtInfo2.Get();
  // The player's own character has its second line cleared, and NPCs get a title from script. An
  // empty title leaves the line as it was.
  if (dynamic_cast<MainRole*>(mOwner)) {
    if (second) second->SetText("");
    return;
  }
  if (!mOwner->IsNPC()) return;  // other players keep their line
  const std::string title = ScriptInterface::MainRoleScriptInterface::GetDuildDungeonTitle(
      "GuildDungeonCounter.GetTitle", static_cast<int32_t>(mOwner->i64ID()));
  if (!title.empty() && second) second->SetText(title);
}

void PlayerMain::ShowDialogText(const std::string& text, float time, int type) {
  if (PlayerInfoBoard* board = mInfoBoard.Get()) board->ShowDlg(text, time, type);
}

void PlayerMain::OnDeadOver() {
  if (_IsBattle() && fnBattlePlayerDeadOver && mOwner) fnBattlePlayerDeadOver(mOwner);
}

bool PlayerMain::OnPlayerStatePreChange(int state, int act, int& stateOverride, int& actOverride) {
  // Both outputs are filled with the request first, so they are usable whatever is returned; true
  // means the mount replaced the act. The mount is put into the same state here, before the
  // rider's change goes through.
  stateOverride = state;
  actOverride = act;
  // Mounted, a configured state keeps its id but plays the mount's rider act.
  if (RideMain* ride = mRide.Get(); ride && ride->mConf)
    if (const RideStateConf* row = ride->mConf->GetStateConfByPlayerState(state)) {
      actOverride = row->nPlayerAct;
      ride->SetState(state);
      return true;
    }
  return false;
}

void PlayerMain::OnPlayerStateChange(int oldState, int /*oldAct*/, int newState, int newAct) {
  // Effects are interrupted on every change, even from one act to another within the same state.
  // Sounds stop only when the state itself differs, and only on channels that PlayActAudio marked
  // as interruptible.
  if (mActEffectMgr && fnActEffectInterupt) fnActEffectInterupt(*this);
  if (oldState != newState)
    for (PlayerAudioPlayer& ap : arAudio)
      if (ap.bInterupt)
        if (engine::AudioSource* src = ap.audio.Get()) src->Stop();
  if (!PlayerStateMgr::IsPassiveState(newState)) nBeHitCombo = 0;
  if (oldState == ePlayerState::born && newState != ePlayerState::born) NotifyBornOK();
  if (mUstateMgr && fnUstateStateChanged) fnUstateStateChanged(mUstateMgr, oldState, newState);  // unit states
  if (mTriggerMgr && fnTriggerNotifyAct) fnTriggerNotifyAct(this, newAct);
  // Only the device that drives the character reports the change; the old act is sent as 0.
  if (IsSyncActive()) mSync->SendStateChange(oldState, 0, newState, newAct);
}

void PlayerMain::NotifyUstateChanged() {
  if (!mPlayerAttr) return;
  // The attributes must be worked out again before the act speed is read from them below.
  mPlayerAttr->RefreshBattleAttr();
  // The ratio sums unit-state values from data; it is kept to a usable act speed.
  if (mStateMgr && mStateMgr->m_ActTiming)
    mStateMgr->m_ActTiming->m_UstateTimeScale = GameUtils::ClampTimeScale(mPlayerAttr->BattleAttr()->ActTimeRatio, "act");
}

void PlayerMain::NotifySkillStart(const std::shared_ptr<SkillItem>& skill) {
  // A skill whose detail row names a pet act brings the pet in.
  if (skill && skill->skdetail && skill->skdetail->pet_act() != 0)
    if (PetMain* pet = mPet.Get()) pet->TriggerSkillStart();
}

// ---- queries -------------------------------------------------------------------

bool PlayerMain::CanBeHitBy(const PlayerBody* attacker) const {
  if (!_IsBattle()) return false;
  if (fnBattleState && fnBattleState() == 2) return false;
  // Needs a role on both sides: an attacker without one, or none at all, is not stopped by the
  // team rule.
  if (attacker && attacker->HasRole() && mOwner && attacker->Team() == mOwner->nTeam) return false;
  // A character still being born can already be hit, although CanStartSkill does not yet let it
  // use skills.
  return eInSceneState == ePlayerInSceneState::normal || eInSceneState == ePlayerInSceneState::born;
}

// Half a point or less counts as zero: 0.4 is dead, 0.6 is alive. Without attributes the character
// is not dead.
bool PlayerMain::IsHPZero() const { return mPlayerAttr && mPlayerAttr->GetHP() <= 0.5f; }

int PlayerMain::CurStateType() const { return mStateMgr ? mStateMgr->CurStateType() : 0; }

float PlayerMain::MoveSpeed() const { return mPlayerAttr ? mPlayerAttr->GetMoveSpeed() : 0.0f; }

ItemBattleAttr PlayerMain::RoleBattleAttr() const { return mOwner ? mOwner->CalculatePlayerBattleAttr() : ItemBattleAttr{}; }

const PlayerSkillList* PlayerMain::RoleSkills() const { return mOwner ? mOwner->mSkills.get() : nullptr; }

int32_t PlayerMain::Team() const { return mOwner ? mOwner->nTeam : 0; }

std::shared_ptr<SkillItem> PlayerMain::LastSkill() const {
  return mBattleSkills ? mBattleSkills->GetLastSkill() : nullptr;
}

bool PlayerMain::LeavingLogic() const { return mOwner && mOwner->bRemoveFromMainLogic; }

engine::GameObject* PlayerMain::ModelObject() const { return mModel ? mModel->goModel.Get() : nullptr; }

engine::GameObject* PlayerMain::WeaponObject() const {
  PlayerWeapon* w = mWeapon.Get();
  return w ? w->gameObject() : nullptr;
}

bool PlayerMain::AddUstate(int32_t id, float dur, float str, int32_t overlap, PlayerBody* caster, int32_t skidx) {
  // The only guard before fnAddUstate is called. True means the request was handed over, not that
  // the unit state took hold.
  if (!HasUstates()) return false;
  fnAddUstate(mUstateMgr, id, dur, str, overlap, caster ? caster->Character() : nullptr, skidx);
  return true;
}

const PlayerUstateAttr* PlayerMain::UstateAttr() const {
  return PlayerAttr::UstateAttrOf ? PlayerAttr::UstateAttrOf(*this) : nullptr;
}

bool PlayerMain::CanStartSkill(bool bIgnorePassive) const {
  if (IsHPZero()) return false;
  if (const PlayerUstateAttr* ua = PlayerAttr::UstateAttrOf ? PlayerAttr::UstateAttrOf(*this) : nullptr;
      ua && (ua->bLockInputAttack || ua->bStun || ua->bGrab))
    return false;
  if (_IsBattle() && fnBattleHoldsLogic && fnBattleHoldsLogic()) return false;
  if (eInSceneState != ePlayerInSceneState::normal) return false;
  // The flag lifts only the passive check; zero HP, the locking unit states, a held fight and not
  // being fully in the scene still forbid the skill.
  if (bIgnorePassive) return true;
  return !_IsCurPassive();
}

// Sync adapters come with battle synchronisation; without one a character is neither.
bool PlayerMain::IsSyncActive() const { return mSync && mSync->mSyncMode == SyncDef::SYNCM_ACTIVE; }
// For such a character SetAction and BeHit change nothing on this device.
bool PlayerMain::IsSyncPassive() const { return mSync && mSync->mSyncMode == SyncDef::SYNCM_REMOTE; }

bool PlayerMain::IsValidTarget() const {
  engine::GameObject* go = gameObject();
  if (IsDestroyed() || !go || !go->activeInHierarchy()) return false;
  if (mOwner && mOwner->bRemoveFromMainLogic) return false;
  if (IsHPZero()) return false;
  const PlayerUstateAttr* ua = PlayerAttr::UstateAttrOf ? PlayerAttr::UstateAttrOf(*this) : nullptr;
  return !(ua && ua->bTargetIgnored);
}

// A copy of the moment, not kept up to date. Values whose part is missing read 0.
PlayerStatus PlayerMain::GetStatus() const {
  PlayerStatus s;
  s.face = GetFace();
  s.pos = GetPos();
  s.team = mOwner ? mOwner->nTeam : 0;
  s.hp = mPlayerAttr ? mPlayerAttr->GetHP() : 0;
  s.hpmax = mPlayerAttr ? mPlayerAttr->GetMaxHp() : 0;
  s.state = mStateMgr ? mStateMgr->CurStateType() : 0;
  s.isnpc = PlayerStateMgr::fnIsNPCPlayer && PlayerStateMgr::fnIsNPCPlayer(this) ? 1 : 0;
  s.behitcombo = nBeHitCombo;
  return s;
}

// ---- script and AI -------------------------------------------------------------

void PlayerMain::StartAI(const std::string& sName) {
  // Manual input is switched off only once an AI was really made, so a failed start leaves the
  // player in control. StopAI switches it back on.
  const bool hasAI = fnCreateAI && fnCreateAI(this, sName);
  if (!hasAI) return;
  if (auto* self = dynamic_cast<PlayerInput_Self*>(mInput.get())) self->m_bEnableManualInput = false;
}

void PlayerMain::InvokeSkillChain(int nChain) {
  if (_IsCurPassive() || !mBattleSkills) return;
  PlayerSkillChain* ch = mBattleSkills->GetChainByIndex(nChain);
  // A missing or empty chain, or one still cooling down, is ignored without notice.
  if (!ch || ch->IsEmpty() || ch->GetCoolDownRemain() > 0 || !CanStartSkill(false)) return;
  mBattleSkills->InvokeSkillInput(ch);
}

void PlayerMain::StopAI() {
  if (mAI && fnAIStop) fnAIStop(mAI);  // AI
  if (mInput) mInput->ClearOnce();
  if (auto* self = dynamic_cast<PlayerInput_Self*>(mInput.get())) self->m_bEnableManualInput = true;
}

void PlayerMain::BeHit(int nHitProperty, int nSkillId, PlayerMain* attacker) {
  if (IsSyncPassive()) return;
  std::shared_ptr<SkillItem> sk;
  // The skill is looked up among the attacker's skills, not this character's. Id 0, no attacker or
  // an unknown skill may leave it null; the local shared pointer keeps a found one alive during
  // the call.
  if (nSkillId != 0 && attacker && attacker->mBattleSkills) sk = attacker->mBattleSkills->GetSkill(nSkillId);
  if (PlayerAttackBoxMgr::fnPlayerHitPlayer)
    PlayerAttackBoxMgr::fnPlayerHitPlayer(attacker, this, nHitProperty, sk.get(), nullptr, nullptr);
}

void PlayerMain::SetRootHitCollider(bool bEnable) {
  if (mStateMgr)
    if (engine::CharacterController* cc = mStateMgr->m_CharCtrl.Get()) cc->SetEnabled(bEnable);
}

void PlayerMain::SetHitCollider(const std::string& sChild, bool bEnable) {
  if (sChild.empty()) return;
  // Takes the first descendant of that name; others with the same name keep their setting.
  if (engine::Transform* t = FindDeep(transform(), sChild))
    if (auto* c = t->gameObject()->GetComponent<engine::Collider>()) c->SetEnabled(bEnable);
}

void PlayerMain::PlayActAudio(const PlayerActAudio& conf) {
  if (arAudio.empty()) return;
  engine::Random& rnd = engine().random();
  auto load = [](const std::string& f) { return AudioResourceMgr::Instance().GetRes("Audio/" + f); };
  std::shared_ptr<engine::AudioClip> clip;
  std::string file;
  // The files are drawn in turn, not together: with 0.3 and 0.5, and both loading, the first plays
  // in 30% of calls, the second in 0.7 * 0.5 = 35%, and the rest stay silent.
  if (!conf.conf.sFile.empty() && rnd.value() < conf.conf.fProbability) {
    file = conf.conf.sFile;
    clip = load(file);
  }
  // A first file that did not load lets the second have its own draw.
  if (!clip && !conf.conf.sFile2.empty() && rnd.value() < conf.conf.fProbability2) {
    file = conf.conf.sFile2;
    clip = load(file);
  }
  const bool own = conf.nChannel >= 0 && conf.nChannel <= 2;
  engine::AudioSource* src = nullptr;
  // The public player takes precedence over a channel number; without a current one there is no
  // source and nothing plays.
  if (conf.bPubChannel) {
    if (PubAudioPlayer* pub = PubAudioPlayer::Cur()) src = pub->GetAudioSrc4Play(file, PubAudioPlayer::ePubAudioType::pub);
  } else if (own) {
    src = arAudio[size_t(conf.nChannel)].audio.Get();
  }
  // Nothing drawn, a failed load or no source ends here, before the channel's flag and current
  // clip are touched.
  if (!clip || !src) return;
  // Read by OnPlayerStateChange to decide whether a change of state cuts this channel off.
  if (own) arAudio[size_t(conf.nChannel)].bInterupt = conf.bCanInterupt;
  src->clip = clip;
  src->volume = rnd.Range(conf.conf.volume.v1, conf.conf.volume.v2);
  src->pitch = rnd.Range(conf.conf.pitch.v1, conf.conf.pitch.v2);
  src->Play();
  src->loop = conf.bLoop;
}

void PlayerMain::CloseAudioPlayer() {
  // The sources are switched off, not removed, so the list keeps its entries and the channel
  // indexes stay valid.
  for (PlayerAudioPlayer& ap : arAudio)
    if (engine::AudioSource* src = ap.audio.Get()) src->SetEnabled(false);
}
