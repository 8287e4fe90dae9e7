/*
 * Runs a prop through its configured states. A hit enters at NotifyBeHit, which lowers mHP;
 * _OnHPChange picks a state by HP ratio and SetState applies and announces it, while RecvSetState
 * applies a received one without announcing. State changes run exit and enter actions, and
 * _StepState runs the timed ones, driven by Update or, in lockstep, by StepLogic. DoInit must come
 * first, as it sets the configuration, HP and state 0. Actions may destroy the object, so code
 * that runs them holds a handle to itself and tests it before touching members again.
 */
#include "battle/SceneObj.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "BattleSync/SceneObjSt.pb.h"
#include "Def/Common.pb.h"
#include "Msg/SetEvent.pb.h"
#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerMain.h"
#include "actor/SceneConfUtils.h"
#include "battle/Battle.h"
#include "battle/BattleSyncMgr.h"
#include "battle/ShootMgr.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "data/GameLang.h"
#include "data/EffectResourceMgr.h"
#include "mode/GameMode.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SphereCollider.h"
#include "scene/CAABBCollider.h"
#include "scene/CColliderManager.h"
#include "scene/GameScene.h"

namespace {
constexpr int32_t BS_SCENEOBJ_ST = 11;
}  // namespace

void SceneObj::RegisterFields(engine::ComponentTypeBuilder<SceneObj>& b) { b.Field("trHit", &SceneObj::trHit); }

void SceneObj::Awake() {
  if (auto* anim = gameObject()->GetComponentInChildren<engine::Animation>(true)) mChildAnim = anim;
}

void SceneObj::DoInit(const Config::SceneNPC::Item& spw, const Config::RoleNPC::Item& role) {
  mSceneNPCConf = spw;
  mRoleNPCConf = role;
  mConf = SceneObjConfMgr::Instance().GetPro(role.actid());
  // Without configuration HP stays 0, no hit box is made and no state is entered.
  if (!mConf) return;
  mAttr = NPCRoleConf::Instance().GetAttr(NPCRoleConf::GetAttrIdx(spw, role), NPCRoleConf::GetAttrRefIdx(spw, role),
                                          SceneConfUtils::NPCLevelFromSceneNPCLevel(spw.level()));
  // Needs mAttr from the line before, and must precede state 0, whose actions may already run.
  mHP = GetMaxHP();
  if (auto* box = GetComponent<engine::BoxCollider>()) {
    auto* pas = gameObject()->AddComponent<CPassiver>();
    pas->DoInit(false);
    pas->SetEnabled(true);
    // The hit box is the collider's size times the world scale, standing on the object's origin.
    // Size (2, 1, 4) at scale 1.5 gives 3 by 1.5 by 6, so min is (-1.5, 0, -3) and max is (1.5,
    // 1.5, 3).
    const engine::Vector3 s = transform()->lossyScale();
    const float a = box->size.x * s.x, h = box->size.y * s.y, d = box->size.z * s.z;
    pas->m_Min = {-a / 2, 0, -d / 2};
    pas->m_Max = {a / 2, h, d / 2};
    pas->m_CullingMask = 0;
  }
  // Entered locally and not announced. A configuration without a state 0 hides the object here.
  _SetStateSynced(0);
}

float SceneObj::GetMaxHP() const {
  // A row without HP would make every ratio a division by zero: it counts as 1.
  const float hp = mAttr ? float(mAttr->hp()) : 1.0f;
  return hp > 0 ? hp : 1.0f;
}

engine::Vector3 SceneObj::GetPos() const { return transform()->position(); }

void SceneObj::_Hide() {
  if (gameObject()) gameObject()->SetActive(false);
}

bool SceneObj::_SetStateSynced(int n) {
  // Re-entering the current state is a success that runs no actions and keeps its clock.
  if (mCurStateConf && mCurStateConf->id == n) return true;
  engine::Handle<SceneObj> self(this);
  // The result of the exit actions is ignored, so a "destroy" among them does not hide the object;
  // one among the enter actions does.
  if (mCurStateConf) ExecuteActionList(mCurStateConf->arAction_Exit.get());
  if (!self) return false;
  mCurStateConf = nullptr;
  const SceneObjStateConf* next = nullptr;
  if (mConf)
    for (const SceneObjStateConf& st : mConf->arStateConf)
      if (st.id == n) {
        next = &st;
        break;
      }
  if (!next) {
    _Hide();
    return false;
  }
  // Points into mConf's state list, which the shared mConf keeps alive.
  mCurStateConf = next;
  mCurStateTime = 0;
  if (engine::Animation* anim = mChildAnim.Get(); anim && !next->AnmConf.sName.empty()) anim->Play(next->AnmConf.sName);
  if (!ExecuteActionList(next->arAction_Enter.get())) {
    if (self) _Hide();
    return false;
  }
  return true;
}

// Without a battle the state is only applied here. A true from _SetStateSynced also means the
// object still exists, so its members can be read for the packet.
bool SceneObj::SetState(int n) {
  Battle* battle = Battle::Cur();
  if (!battle) return _SetStateSynced(n);
  const bool passive = fnSyncPassive ? fnSyncPassive() : battle->mSync && battle->mSync->IsSyncPassive();
  if (passive) return false;
  if (!_SetStateSynced(n)) return false;
  BattleSync::SceneObjSt p;
  p.set_sn(mSceneNPCConf.serial());
  // HP travels as a whole number: 12.6 is sent as 13.
  p.set_hp(engine::Mathf::RoundToInt(mHP));
  p.set_st(n);
  if (fnPushBS)
    fnPushBS(BS_SCENEOBJ_ST, p);
  else if (battle->mSync)
    battle->mSync->PushBS(BS_SCENEOBJ_ST, p);
  return true;
}

void SceneObj::RecvSetState(const BattleSync::SceneObjSt& packet) {
  // HP goes first so that the state's actions see the new value. _SetStateSynced is used, not
  // SetState, which would refuse on a passive device.
  mHP = float(packet.hp());
  _SetStateSynced(packet.st());
}

bool SceneObj::ExecuteActionList(const std::vector<SceneObjActionConf>* actions) {
  if (!actions) return true;
  engine::Handle<SceneObj> self(this);
  bool ok = true;
  for (const SceneObjActionConf& a : *actions) {
    // The call stands left of && so that actions after a failed one still run.
    ok = ExecuteSceneObjAction(a) && ok;
    if (!self) return false;
  }
  return ok;
}

namespace {
// The first physics collider of the object, else of its children in hierarchy order, of
// whichever kind it is.
engine::Component* FirstPhysicsCollider(const engine::GameObject& go) {
  // Own components come before the children's, then depth first. Box colliders and the other
  // colliders are tested as two types.
  for (const auto& c : go.Components())
    if (!c->IsDestroyed() && (dynamic_cast<engine::BoxCollider*>(c.get()) || dynamic_cast<engine::Collider*>(c.get())))
      return c.get();
  for (engine::Transform* ch : go.transform()->Children())
    if (engine::Component* c = FirstPhysicsCollider(*ch->gameObject())) return c;
  return nullptr;
}
}  // namespace

// Only "destroy" returns false, and it removes nothing itself: the caller hides the object. An
// unknown type, a missing child or a missing resource does nothing and counts as success.
bool SceneObj::ExecuteSceneObjAction(const SceneObjActionConf& a) {
  const std::string& t = a.sType;
  if (t == "activate" || t == "deactivate") {
    if (engine::Transform* ch = transform()->Find(a.sContent)) ch->gameObject()->SetActive(t == "activate");
  } else if (t == "deactivatecollision") {
    if (engine::Component* col = FirstPhysicsCollider(*gameObject())) col->SetEnabled(false);
  } else if (t == "effect") {
    if (std::shared_ptr<engine::Template> tpl = EffectResourceMgr::Instance().GetEffectPrefab(a.sContent))
      if (engine::GameObject* go = engine().Instantiate(tpl)) {
        go->transform()->SetPosition(GetPos());
        go->transform()->SetRotation(engine::Quaternion::Identity());
      }
  } else if (t == "shoot") {
    ShootMgr* mgr = ShootMgr::Cur();
    if (mgr && !mgr->BattleSyncPassive())
      if (std::shared_ptr<const ShootConf> pro = ShootConfMgr::Instance().GetPro(a.nContentID)) {
        ShootCreateParam p;
        p.mPro = pro;
        p.vInitPos = GetPos();
        p.vDir = transform()->forward();
        mgr->CreateShoot(p);
      }
  } else if (t == "audio") {
    if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) audio->PlaySound(a.sContent, 1, 1);
  } else if (t == "destroy") {
    return false;
  }
  return true;
}

bool SceneObj::CanBeHitBy(PlayerMain* attacker) const {
  if (!attacker || !mConf) return false;
  // Team 0 can be hit by any attacker. Otherwise the teams must differ: for a prop of team 2,
  // attackers of team 1 pass and those of team 2 do not. An attacker without an owner counts as
  // team 0.
  if (mConf->HitConf.nTeam == 0) return true;
  const int team = attacker->mOwner ? attacker->mOwner->nTeam : 0;
  return team != mConf->HitConf.nTeam;
}

void SceneObj::NotifyBeHit(PlayerMain* /*attacker*/, float& fDamage) {
  if (mConf && mConf->HitConf.bForceOneDamage) fDamage = 1;
  // Taken before the damage, so nBroken rises only on the hit that crosses to zero and not on
  // later hits at 0.
  const bool whole = mHP > 0;
  mHP = std::max(mHP - fDamage, 0.0f);
  if (whole && mHP <= 0) ++nBroken;
  // The state change comes before the death event, so a state for ratio 0 is entered first.
  _OnHPChange();
  if (mHP <= 0) _OnHPZero();
}

void SceneObj::_OnHPChange() {
  if (!mConf) return;
  const float ratio = mHP / GetMaxHP();
  for (const SceneObjStateConf& st : mConf->arStateConf) {
    const float lo = st.fHPRatioMin, hi = st.fHPRatioMax;
    // A range excludes its lower end and includes its upper one: 50 of 100 HP is 0.5, which fits 0
    // to 0.5 but not 0.5 to 1. Equal ends match that exact ratio, so "0 to 0" is the way to match
    // zero HP. The first fitting state in the list decides.
    const bool match = (lo < hi && lo < ratio && ratio <= hi) || (lo == hi && ratio == lo);
    if (!match) continue;
    // An id of -1 marks a range that changes nothing; it still ends the search.
    if (st.id == -1 || (mCurStateConf && st.id == mCurStateConf->id)) return;
    SetState(st.id);
    return;
  }
}

void SceneObj::_FeedSceneEvent(int32_t evt) {
  GameMode* mode = GameMode::Cur();
  GameScene* scene = mode ? mode->GetScene() : nullptr;
  if (!scene) return;
  Msg::SetEvent::Req req;
  req.set_evt(evt);
  req.set_arg_a(mSceneNPCConf.serial());
  scene->mSceneEventProc.MsgInput(req);
}

void SceneObj::_OnHPZero() { _FeedSceneEvent(Def::EVENT_NPC_DIE); }

void SceneObj::OnContactTriggerEnter(const engine::Collision& other) {
  if (_InLockstep()) return;  // judged in the logic frame
  PlayerMain* pl = other.gameObject ? other.gameObject->GetComponentInParent<PlayerMain>() : nullptr;
  if (!pl || !dynamic_cast<MainRole*>(pl->mOwner)) return;
  // The handle is passed as a parameter because the coroutine keeps its own copy of parameters,
  // while a capture would die with the temporary lambda.
  engine::Handle<SceneObj> self(this);
  // Each contact queues its own input a moment later.
  engine().StartCoroutine([](engine::Handle<SceneObj> h) -> engine::Routine {
    co_await engine::WaitForSeconds(0.01f);
    if (SceneObj* s = h.Get()) s->_FeedSceneEvent(Def::EVENT_SCENEOBJ_APPROACH);
  }(self));
}

bool SceneObj::_InLockstep() {
  const Battle* b = Battle::Cur();
  return b && b->MultiplayerMode() == Battle::eBattleMultiPlayerMode::fs;
}

// An approach counts on entry only: a role found in lstInside is not reported again until it has
// been outside for a step. Height is ignored, and the box's edges count as inside.
void SceneObj::StepLogic(float dt, const std::vector<PlayerMain*>& roles) {
  engine::Handle<SceneObj> self(this);
  if (const auto* box = GetComponent<engine::BoxCollider>(); box && box->enabled()) {
    const engine::Bounds b = box->bounds();
    std::vector<int64_t> inside;
    for (PlayerMain* pl : roles) {
      if (!pl) continue;
      const engine::Vector3 p = pl->GetPos();
      if (p.x < b.min().x || p.x > b.max().x || p.z < b.min().z || p.z > b.max().z) continue;
      inside.push_back(pl->GetID());
      if (std::find(lstInside.begin(), lstInside.end(), pl->GetID()) == lstInside.end())
        _FeedSceneEvent(Def::EVENT_SCENEOBJ_APPROACH);
    }
    lstInside = std::move(inside);
  } else {
    // With the box gone or disabled the list is emptied, so roles standing there count as new
    // arrivals if it is enabled again.
    lstInside.clear();
  }
  if (self) _StepState(dt);
}

bool SceneObj::CheckTag(const std::string& tag) const {
  if (!mConf || mConf->sTags.empty()) return false;
  // A substring test: asking for "box" also matches a tag text of "bigbox".
  return mConf->sTags.find(tag) != std::string::npos;
}

void SceneObj::Update() {
  // A lockstep fight steps it in its logic frames, and its box stays where it is.
  if (_InLockstep()) return;
  // Alternate frames move it forward and back by the same amount, so it does not drift.
  transform()->Translate({0, 0, mbTemp ? -0.00001f : 0.00001f});
  mbTemp = !mbTemp;
  _StepState(engine().time().deltaTime);
}

void SceneObj::_StepState(float dt) {
  const float old = mCurStateTime;
  mCurStateTime += dt;
  engine::Handle<SceneObj> self(this);
  for (size_t i = 0; mCurStateConf && i < mCurStateConf->arTimeAction.size(); ++i) {
    const SceneObjTimeActionConf& ta = mCurStateConf->arTimeAction[i];
    // The window includes its start and excludes its end, so an action falls due in one step only.
    // With steps from 0.4 to 0.6 and 0.6 to 0.8, an action at 0.6 runs in the second; one at 0
    // runs in the state's first step.
    if (!(old <= ta.fTime && ta.fTime < mCurStateTime)) continue;
    if (!ExecuteActionList(&ta.arAction)) {
      if (self) _Hide();
      return;
    }
    if (!self) return;
  }
}

SceneObj* SceneObj::SpawnInScene(GameScene& scene, const Config::SceneNPC::Item& spw, const Config::RoleNPC::Item& role) {
  std::shared_ptr<engine::Template> t = scene.LoadSceneObjTemplate(role.model());
  engine::Engine* eng = engine::Engine::Current();
  if (!t || !eng) return nullptr;
  engine::GameObject* go = eng->Instantiate(t);
  if (!go) return nullptr;
  SceneObj* obj = go->GetComponent<SceneObj>();
  if (!obj) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(927));
    eng->Destroy(go);
    return nullptr;
  }
  // Placed before DoInit, because the enter actions of state 0 may spawn effects or shots at this
  // position.
  go->transform()->SetPosition({spw.cellx(), 0, spw.cellz()});
  go->transform()->SetRotation(engine::Quaternion::Identity());
  obj->DoInit(spw, role);
  return obj;
}

void RegisterSceneObjComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<SceneObj>("SceneObj");
}
