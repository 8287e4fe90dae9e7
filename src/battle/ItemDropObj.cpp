/*
 * Carries each drop through flight, rest and opening, and steers the pickups that home in on a
 * target. DoStart needs position and item already set; DoUpdate then works by eStatus until a
 * touch by the main role, the auto-collect wait or ForceCollect leads to _Collect. The base drop
 * then opens and hands an icon to the battle UI, while gold ends at once and releases a pickup.
 * Ending only sets bIsEnded; the objects never destroy themselves. A pickup is launched by Start,
 * waits in Update and moves in DoUpdate.
 */
#include "battle/ItemDropObj.h"

#include <algorithm>
#include <cmath>

#include "actor/MainRole.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerModel.h"
#include "actor/PlayerResMgr.h"
#include "battle/Battle.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleDropItemIconPanel.h"
#include "combat/UstateMgr.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "item/ItemProMgr.h"
#include "platform/engine/Animation.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Transform.h"
#include "scene/GameScene.h"
#include "scene/GroundSlopeCalc.h"

namespace {
float GroundAt(float x, float z) { return GroundSlopeCalc::Instance().CalcGroundHeight(x, z); }

Player* MainPlayer() {
  PlayerManager* pm = PlayerManager::Cur();
  return pm ? pm->m_MainRole : nullptr;
}

void PlayPubSound(const char* file) {
  if (PubAudioPlayer* a = PubAudioPlayer::Cur()) a->PlaySound(file, 1.0f, 1.0f);
}

// On this device only: a drop is nobody else's.
void SpawnPubEffectLocal(const std::string& path, engine::Vector3 pos) {
  if (Battle* b = Battle::Cur()) b->SpawnPubEffect_Sync(path, pos);
}
}  // namespace

void ItemDropObj::PlayAnm(const char* clip) {
  if (anmModel) anmModel->Play(clip);
}

// fStartHeight is the height above the ground under the spawn point, not a world height, so the
// object must be in place before this call. Spawned at y 5 over ground at 2, it stores 3.
void ItemDropObj::DoStart(engine::Vector3 vspeed) {
  vSpeed = vspeed;
  eStatus = Status::drop;
  bHasSpawnUIIcon = false;
  PlayAnm("drop");
  const engine::Vector3 p = transform()->position();
  fStartHeight = p.y - GroundAt(p.x, p.z);
}

void ItemDropObj::DoUpdate(float time) {
  switch (eStatus) {
    case Status::drop: _UpdateFlight(time); break;
    case Status::ground: _UpdateGround(time); break;
    case Status::collect: _UpdateOpen(time); break;
  }
}

void ItemDropObj::_UpdateFlight(float timeD) {
  fDropEllaps += timeD;
  // The landing step returns before moving, so the drop rests where the previous step left it.
  if (fDropEllaps > fDropTimeSpan) {
    _HitGround();
    return;
  }
  engine::Vector3 p = transform()->position();
  p.x += vSpeed.x * timeD;
  p.z += vSpeed.z * timeD;
  if (fDropEllaps >= fDropFlyTimeSpan) {
    // Raising to timeD / 0.03 makes the loss independent of the step length: at the default 0.1,
    // one step of 0.06 s keeps 0.9 * 0.9 = 0.81 of the speed, just as two steps of 0.03 s do.
    vSpeed = vSpeed * std::pow(1.0f - fSpeedDampingGround, timeD / 0.03f);
    p.y = GroundAt(p.x, p.z);
  } else {
    vSpeed = vSpeed * std::pow(1.0f - fSpeedDamping, timeD / 0.03f);
    const float t = fDropFlyTimeSpan > 0 ? std::clamp(fDropEllaps / fDropFlyTimeSpan, 0.0f, 1.0f) : 1.0f;
    // The height above the ground shrinks linearly to 0 while the ground is sampled anew under the
    // moving drop, so it meets slopes without a jump. With a start height of 3 and the default
    // 0.54 s, it is 1.5 above the ground at 0.27 s.
    p.y = fStartHeight + (0.0f - fStartHeight) * t + GroundAt(p.x, p.z);
    Battle* b = Battle::Cur();
    if (GameScene* sc = b ? b->GetScene() : nullptr) {
      const engine::Bounds bd = sc->GetMovableBounds();
      // Only the speed is turned, not the position, so the drop may still be outside on the next
      // step. Testing the direction as well keeps it from being turned outward again on its way
      // back.
      if ((vSpeed.x > 0 && p.x > bd.max().x) || (vSpeed.x <= 0 && p.x < bd.min().x)) vSpeed.x = -vSpeed.x;
    }
  }
  transform()->SetPosition(p);
  // Touch counts only from this time on, so with the default 0.64 s a role standing at the spawn
  // point does not take the drop while it is in the air.
  if (fDropEllaps >= fDropCollectTime) _CheckCollidePlayer();
}

void ItemDropObj::_HitGround() {
  fGroundEllaps = 0;
  eStatus = Status::ground;
  PlayAnm("rot");
}

void ItemDropObj::_UpdateGround(float time) {
  fGroundEllaps += time;
  if (fGroundEllaps > ClientSettings::fItemAutoCollectEllapse)
    _Collect();
  else
    _CheckCollidePlayer();
}

void ItemDropObj::_CheckCollidePlayer() {
  mPlayer = MainPlayer();
  PlayerMain* comp = mPlayer ? mPlayer->PlayerComponent() : nullptr;
  if (!comp) return;
  const float d = ClientSettings::fItemCollectDist;
  // Squared lengths spare the root; the distance includes height, so a role high above the drop
  // does not touch it.
  if ((comp->transform()->position() - transform()->position()).SqrMagnitude() < d * d) {
    _Collect();
    _ForwardToIconSpawn();
  }
}

// Skips the first part of the opening by moving both the clip and fOpenEllaps to the icon's
// moment. It must come after _Collect, which sets fOpenEllaps back to 0. A drop collected by the
// ground wait does not come here and plays its opening in full.
void ItemDropObj::_ForwardToIconSpawn() {
  if (!anmModel) return;
  if (engine::AnimationState* st = anmModel->GetState("open")) {
    st->time = fSpawnUIIconTime;
    fOpenEllaps = fSpawnUIIconTime;
  }
}

void ItemDropObj::_Collect() {
  eStatus = Status::collect;
  PlayAnm("open");
  fOpenEllaps = 0;
}

void ItemDropObj::_UpdateOpen(float time) {
  fOpenEllaps += time;
  if (!trUISpawnRef) return;
  if (!bHasSpawnUIIcon && fOpenEllaps >= fSpawnUIIconTime) {
    Battle* b = Battle::Cur();
    if (!b) return;
    LogMgr::Log(LogMgr::LOG_BATTLE, "drop icon " + std::to_string(nItemIdx) + "x" + std::to_string(nItemNum));
    if (UIBattle* ui = b->mUIBattle.Get())
      if (UIBattleDropItemIconPanel* icons = ui->plDropItem.Get()) icons->SpawnItem(nItemIdx, nItemNum, trUISpawnRef->position());
    // Set even when no UI or panel took the icon, so each start of a drop makes one attempt;
    // without a current battle the return above leaves it unset and the next step tries again.
    bHasSpawnUIIcon = true;
    if (!sUISpawnObjPath.empty()) SpawnPubEffectLocal(sUISpawnObjPath, trUISpawnRef->position());
  }
  if (fOpenEllaps > fCollectTimeSpan) bIsEnded = true;
}

void ItemDropObj::ForceCollect() {
  if (eStatus == Status::drop || eStatus == Status::ground) {
    _Collect();
    _ForwardToIconSpawn();
  }
}

void GoldDropObj::DoStart(engine::Vector3 vspeed) {
  ItemDropObj::DoStart(vspeed);
  PlayPubSound("common/GoldDrop");
}

// Gold has no opening phase: it is marked ended first, so it goes even when there is no PVE battle
// or main role to send a pickup to. The pickup heads for the model's hit bind point, or for the
// role's own transform without one.
void GoldDropObj::_Collect() {
  eStatus = Status::collect;
  bIsEnded = true;
  auto* pve = dynamic_cast<Battle_PVE*>(Battle::Cur());
  Player* me = MainPlayer();
  PlayerMain* comp = me ? me->PlayerComponent() : nullptr;
  if (!pve || !comp) return;
  if (PickFlyObj* fly = pve->mItemDropMgr.SpawnPickFly(transform()->position(), "gold", ""))
    fly->SetFollow(comp->mModel && comp->mModel->m_HitEffectBind ? comp->mModel->m_HitEffectBind : comp->transform());
}

void GoldDropObj::ForceCollect() { _Collect(); }

void WeaponDropObj::DoStart(engine::Vector3 vspeed) {
  ItemDropObj::DoStart(vspeed);
  // All three effects go off first, so at most the one matching the rank is on afterwards; ranks
  // other than 3, 4 and 5 show none.
  for (engine::GameObject* e : {goEffBlue, goEffPurple, goEffOrange})
    if (e) e->SetActive(false);
  // Looks the item up by nItemIdx, which must therefore be set before DoStart.
  _InitModelAndEff();
}

void WeaponDropObj::_InitModelAndEff() {
  const ItemProMgr::Row row = ItemProMgr::Instance().Find(nItemIdx);
  // The weapon model comes through the characters' resources: its group is the model name
  // without its two-letter prefix.
  std::optional<PlayerResMgr::LoadRequest> req;
  if (row)
    if (PlayerResMgr* res = PlayerResMgr::Cur()) {
      const std::string& model = row->model();
      req = res->LoadRes(PlayerResMgr::eLoadType::weapon, model.size() > 2 ? model.substr(2) : std::string(), model);
    }
  // Without an item row or a loaded model the whole object is hidden rather than shown as an empty
  // drop.
  if (!row || !req || !req->oResult) {
    gameObject()->SetActive(false);
    return;
  }
  engine::Engine* eng = engine::Engine::Current();
  engine::GameObject* wp = trWeaponModel && eng ? eng->Instantiate(req->oResult, trWeaponModel) : nullptr;
  if (!wp) return;
  wp->SetName("wp");
  wp->transform()->SetLocalPosition({0, 0, 0});
  wp->transform()->SetLocalScale({1, 1, 1});
  wp->transform()->SetLocalRotation(engine::Quaternion::Identity());
  engine::GameObject* eff = row->rank() == 5 ? goEffOrange : row->rank() == 4 ? goEffPurple : row->rank() == 3 ? goEffBlue : nullptr;
  if (!eff) return;
  eff->SetActive(true);
  for (WeaponDropObjEffBind* b : eff->GetComponentsInChildren<WeaponDropObjEffBind>(true))
    if (!b->sBindName.empty()) b->trBindPos = transform()->Find(b->sBindName);
}

// Copies the position only, so the effect keeps its own rotation; an effect with no bind transform
// stays put.
void WeaponDropObjEffBind::LateUpdate() {
  if (trBindPos) transform()->SetPosition(trBindPos->position());
}

void PickFlyObj::SetFollow(engine::Transform* tr) {
  trFollow = tr;
  mFollowOwner = tr ? tr->gameObject() : nullptr;
}

// trFollow is a raw pointer and would dangle once its object is destroyed. The handle to the owner
// tells when that has happened, so read the target through here before using trFollow.
engine::Transform* PickFlyObj::Follow() {
  if (trFollow && !mFollowOwner) trFollow = nullptr;
  return trFollow;
}

void PickFlyObj::Start() {
  bTracking = false;
  bIsEnded = false;
  // Without a target no speed is drawn and no wait begins, so bTracking stays false.
  if (!Follow()) return;
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  engine::Random& r = eng->random();
  const float speed = r.Range(frSpeed.fMin, frSpeed.fMax);
  const float ang = r.Range(-fRandAngleY, fRandAngleY) * 3.14159265358979f / 180.0f;
  // The angle is measured from straight up in the x-y plane: speed 4 at 30 degrees gives x 2 and y
  // about 3.46.
  vCurSpeed = engine::Vector3{speed * std::sin(ang), speed * std::cos(ang), 0};
  fAttractLeft = r.Range(frAttractTime.fMin, frAttractTime.fMax);
}

void PickFlyObj::Update() {
  if (fAttractLeft < 0) return;
  engine::Engine* eng = engine::Engine::Current();
  fAttractLeft -= eng ? eng->time().deltaTime : 0.0f;
  if (fAttractLeft <= 0) {
    // Below 0 means no wait is running, so the early return above keeps this from firing twice.
    fAttractLeft = -1;
    bTracking = true;
  }
}

void PickFlyObj::DoUpdate(float deltaTime) {
  if (bIsEnded) return;
  if (Follow() && bTracking) {
    const engine::Vector3 off = trFollow->position() - transform()->position();
    const float len = off.Magnitude();
    if (len < fCollectRadius) {
      _Collect();
    } else {
      // Dividing by len turns off into a direction, so the pull is equally strong at any distance.
      // The radius test above keeps len from being 0 here as long as fCollectRadius is positive.
      vCurSpeed = vCurSpeed + off * (fAttractForce / len * deltaTime);
    }
  }
  transform()->SetPosition(transform()->position() + vCurSpeed * deltaTime);
  vCurSpeed = vCurSpeed * std::pow(1.0f - fDamping, deltaTime / 0.02f);
}

void PickFlyObj::_Collect() {
  bIsEnded = true;
  PlayPubSound("common/GoldCollect");
  if (Battle::Cur() && Follow()) SpawnPubEffectLocal("Prefab/Effect/itemdrop/GoldCollect", trFollow->position());
  // Only pickups with end parameters apply a state; the target is held by handle, so one that has
  // gone by arrival gets nothing.
  if (mEndParam && mEndParam->plTarget) {
    PlayerMain* target = mEndParam->plTarget.Get();
    LogMgr::Log(LogMgr::LOG_BATTLE, "ustate orb " + std::to_string(mEndParam->nUstateID) + " arrived");
    if (target->mUstateMgr)
      target->mUstateMgr->AddUstate(mEndParam->nUstateID, mEndParam->fUstateDur, mEndParam->fUstateStr,
                                    mEndParam->nUstateStack, nullptr);
  }
}

namespace {
// A range is written [min, max].
PickFlyObj::ValueRange ReadRange(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != 2) throw engine::TemplateError("expected [min, max]");
  return {engine::fields::Float(j[0]), engine::fields::Float(j[1])};
}

// Binds the fields common to the drop types and returns the builder so that a type can add its
// own, as the weapon drop does. The builder comes in as a temporary, so chain on the result within
// the same statement.
template <class T>
engine::ComponentTypeBuilder<T>& DropFields(engine::ComponentTypeBuilder<T>&& r) {
  return r.Field("anmModel", &T::anmModel)
      .Field("fDropFlyTimeSpan", &T::fDropFlyTimeSpan)
      .Field("fDropCollectTime", &T::fDropCollectTime)
      .Field("fDropTimeSpan", &T::fDropTimeSpan)
      .Field("fSpeedDamping", &T::fSpeedDamping)
      .Field("fSpeedDampingGround", &T::fSpeedDampingGround)
      .Field("fCollectTimeSpan", &T::fCollectTimeSpan)
      .Field("fSpawnUIIconTime", &T::fSpawnUIIconTime)
      .Field("trUISpawnRef", &T::trUISpawnRef)
      .Field("sUISpawnObjPath", &T::sUISpawnObjPath);
}
}  // namespace

// The strings are the names templates use, so renaming one breaks the templates that mention it.
// Members not bound here, such as the spawn parameters of ItemDropRoot, keep their defaults from
// the class.
void RegisterDropComponents(engine::ComponentRegistry& reg) {
  reg.Register<ItemDropRoot>("ItemDropRoot");
  DropFields(reg.Register<ItemDropObj>("ItemDropObj"));
  DropFields(reg.Register<GoldDropObj>("GoldDropObj"));
  DropFields(reg.Register<WeaponDropObj>("WeaponDropObj"))
      .Field("goEffBlue", &WeaponDropObj::goEffBlue)
      .Field("goEffPurple", &WeaponDropObj::goEffPurple)
      .Field("goEffOrange", &WeaponDropObj::goEffOrange)
      .Field("trWeaponModel", &WeaponDropObj::trWeaponModel);
  reg.Register<WeaponDropObjEffBind>("WeaponDropObjEffBind").Field("sBindName", &WeaponDropObjEffBind::sBindName);
  reg.Register<PickFlyObj>("PickFlyObj")
      .Field("fRandAngleY", &PickFlyObj::fRandAngleY)
      .Field("fAttractForce", &PickFlyObj::fAttractForce)
      .Field("fDamping", &PickFlyObj::fDamping)
      .Field("fCollectRadius", &PickFlyObj::fCollectRadius)
      .FieldWith("frSpeed", [](PickFlyObj& o, const nlohmann::json& j) { o.frSpeed = ReadRange(j); })
      .FieldWith("frAttractTime", [](PickFlyObj& o, const nlohmann::json& j) { o.frAttractTime = ReadRange(j); });
}
