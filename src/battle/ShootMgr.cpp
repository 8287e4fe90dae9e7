/*
 * Makes, steps and removes the projectiles of a battle and exchanges their births and deaths with
 * the peers. CreateShoot builds a shot through _CreateShootImp and may announce it; RecvShoot
 * takes the path without an announcement, so a received shot is not sent back. Each shot sits in
 * lstShoot, is stepped by OnUpdate while its object is active and is destroyed by the sweep that
 * ends the update. Managers enter themselves in a process-wide registry, where ForBattle and Cur
 * find them, and Obtain owns one manager at a time.
 */
#include "battle/ShootMgr.h"

#include <algorithm>
#include <memory>

#include "BattleSync/Shoot.pb.h"
#include "BattleSync/ShootDie.pb.h"
#include "actor/Player.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/BattleSyncMgr.h"
#include "core/LogMgr.h"
#include "core/def/DefCoordinates.h"
#include "platform/engine/Engine.h"

namespace {
constexpr const char* kShootTemplate = "Prefab/Battle/Shoot";
constexpr int32_t BS_SHOOT = 9;
constexpr int32_t BS_SHOOT_DIE = 16;

// Live managers by battle; the projectiles and the wiring find them here.
std::vector<ShootMgr*>& Registry() {
  static std::vector<ShootMgr*> r;
  return r;
}
// The managers made on a battle's first use.
std::unique_ptr<ShootMgr>& Owned() {
  // The registry is made first so that it outlives the owned manager at exit.
  Registry();
  static std::unique_ptr<ShootMgr> m;
  return m;
}

PlayerMain* FindCharacter(int64_t id) {
  // 0 stands for no character, as CreateShoot writes it for a shot without owner or target.
  if (id == 0) return nullptr;
  for (PlayerMain* pl : ShootMgr::ModeCharacters())
    if (pl->GetID() == id) return pl;
  return nullptr;
}
}  // namespace

ShootMgr::ShootMgr(Battle* battle) : mBattle(battle) { Registry().push_back(this); }

ShootMgr::~ShootMgr() {
  // Projectiles can outlive their manager, so their back pointer is cut before it would dangle.
  for (engine::Handle<ShootObj>& h : lstShoot)
    if (ShootObj* s = h.Get()) s->mMgr = nullptr;
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

ShootMgr* ShootMgr::ForBattle(const Battle* battle) {
  if (!battle) return nullptr;
  // A scene-bound manager whose mark object is gone belongs to an ended scene and is passed over,
  // even if a new battle has the same address. One that is not bound is matched by address alone.
  for (ShootMgr* m : Registry())
    if (m->mBattle == battle && !(m->bSceneBound && !m->goSceneMark)) return m;
  return nullptr;
}

ShootMgr* ShootMgr::Cur() { return ForBattle(Battle::Cur()); }

ShootMgr* ShootMgr::Obtain(Battle* battle) {
  if (!battle) return nullptr;
  if (ShootMgr* m = ForBattle(battle)) return m;
  // The previous fight is over: its manager goes with its projectiles.
  if (Owned()) Owned()->Clear();
  // The new manager is built before the old one is destroyed, so both are briefly registered; the
  // destructor therefore erases only its own pointer.
  Owned() = std::make_unique<ShootMgr>(battle);
  // A later fight may get this fight's address: the scene's end tells them apart.
  if (engine::Engine* eng = engine::Engine::Current()) {
    Owned()->goSceneMark = eng->CreateGameObject("ShootMgrScene");
    Owned()->bSceneBound = true;
  }
  return Owned().get();
}

void ShootMgr::PushBS(int32_t code, const google::protobuf::MessageLite& packet) {
  // A hook replaces the battle's sync when set. With neither, the packet is dropped silently.
  if (fnPushBS)
    fnPushBS(code, packet);
  else if (mBattle && mBattle->mSync)
    mBattle->mSync->PushBS(code, packet);
}

bool ShootMgr::BattleSyncActive() const {
  if (fnBattleSyncActive) return fnBattleSyncActive();
  return mBattle && mBattle->mSync && mBattle->mSync->IsSyncActive();
}

bool ShootMgr::BattleSyncPassive() const {
  if (fnBattleSyncPassive) return fnBattleSyncPassive();
  return mBattle && mBattle->mSync && mBattle->mSync->IsSyncPassive();
}

std::vector<PlayerMain*> ShootMgr::ModeCharacters() {
  std::vector<PlayerMain*> out;
  // A fight's characters are its players and its NPCs, in its order.
  if (Battle* b = Battle::Cur()) {
    for (Player* p : b->GetEnumerator())
      if (PlayerMain* pm = p ? p->PlayerComponent() : nullptr) out.push_back(pm);
    return out;
  }
  PlayerManager* players = PlayerManager::Cur();
  if (!players) return out;
  for (int i = 0; i < players->GetPlayerCount(); ++i)
    if (Player* p = players->GetPlayerByIndex(i))
      if (PlayerMain* pm = p->PlayerComponent()) out.push_back(pm);
  return out;
}

ShootObj* ShootMgr::_CreateShootImp(const ShootCreateParam& param) {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng || !param.mPro) return nullptr;
  std::shared_ptr<engine::Template> t = eng->resources().LoadTemplate(kShootTemplate);
  engine::GameObject* go = t ? eng->Instantiate(t) : nullptr;
  if (!go) return nullptr;
  ShootObj* shoot = go->GetComponent<ShootObj>();
  if (!shoot) {
    LogMgr::LogError(LogMgr::LOG_BATTLE, std::string(kShootTemplate) + " has no ShootObj");
    // Without this the useless instance would stay in the scene, since it is not in lstShoot and
    // no sweep would find it.
    eng->DestroyImmediate(go);
    return nullptr;
  }
  // Each owner counts its own shots: a counter at 4 gives id 4 and moves to 5. Two owners can
  // therefore use the same id, which is why lookups need owner and id together. Received shots
  // draw their id here too, so peers agree only if they make an owner's shots in the same order.
  const int id = param.mPlayer ? param.mPlayer->nShootIDGen++ : (mBattle ? mBattle->nShootIDGen++ : nShootIDGen++);
  // Listed before Init: a kind without states hides itself at once and leaves at the next step.
  lstShoot.emplace_back(shoot);
  // Set before Init, so whatever Init sets off already finds its manager.
  shoot->mMgr = this;
  ++nShootsMade;
  shoot->Init(param, id);
  return shoot;
}

ShootObj* ShootMgr::CreateShoot(const ShootCreateParam& param) {
  ShootObj* shoot = _CreateShootImp(param);
  if (!shoot || !mBattle) return shoot;
  // The owner's sync state decides when there is an owner; the battle's decides only for shots
  // without one.
  const bool announce = param.mPlayer ? param.mPlayer->IsSyncActive() : BattleSyncActive();
  if (announce) {
    BattleSync::Shoot p;
    p.set_player(param.mPlayer ? param.mPlayer->GetID() : 0);
    // Read from the finished projectile and not from param, so the peers get the target it holds
    // after Init.
    p.set_target(shoot->GetTarget() ? shoot->GetTarget()->GetID() : 0);
    p.set_idx(param.mPro->id);
    p.set_x(param.vInitPos.x);
    p.set_y(param.vInitPos.y);
    p.set_z(param.vInitPos.z);
    p.set_dx(param.vDir.x);
    p.set_dy(param.vDir.y);
    p.set_dz(param.vDir.z);
    p.set_tx(param.vTargetPos.x);
    p.set_ty(param.vTargetPos.y);
    p.set_tz(param.vTargetPos.z);
    // The receiver finds the skill by this index among the owner's battle skills.
    p.set_skill(param.mSkill ? param.mSkill->src.idx() : 0);
    p.set_shootid(shoot->nUniqueIDByPlayer);
    PushBS(BS_SHOOT, p);
  }
  return shoot;
}

ShootObj* ShootMgr::SyncCreateShoot(const ShootCreateParam& param) { return _CreateShootImp(param); }

ShootObj* ShootMgr::RecvShoot(const BattleSync::Shoot& packet) {
  // Points from a peer: a shot from, along or to no place is dropped.
  if (!Def::IsPlace(engine::Vector3{packet.x(), packet.y(), packet.z()}) ||
      !Def::IsPlace(engine::Vector3{packet.dx(), packet.dy(), packet.dz()}) ||
      !Def::IsPlace(engine::Vector3{packet.tx(), packet.ty(), packet.tz()})) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "shot " + std::to_string(packet.idx()) + " from a peer at no place; dropped");
    return nullptr;
  }
  ShootCreateParam p;
  p.mPro = ShootConfMgr::Instance().GetPro(packet.idx());
  if (!p.mPro) return nullptr;
  // An owner or target not found here becomes null and the shot is still made, whereas an unknown
  // kind drops it.
  p.mPlayer = FindCharacter(packet.player());
  p.mTarget = FindCharacter(packet.target());
  p.vInitPos = {packet.x(), packet.y(), packet.z()};
  p.vDir = {packet.dx(), packet.dy(), packet.dz()};
  p.vTargetPos = {packet.tx(), packet.ty(), packet.tz()};
  if (p.mPlayer && p.mPlayer->mBattleSkills && packet.skill() != 0)
    p.mSkill = p.mPlayer->mBattleSkills->GetSkill(packet.skill());
  return SyncCreateShoot(p);
}

void ShootMgr::OnUpdate(float time) {
  // Projectiles made during the pass (sub-projectiles) are stepped in the same pass.
  for (size_t i = 0; i < lstShoot.size(); ++i) {
    // Going by index and reading the handle afresh matters because a step may append to lstShoot
    // and move its storage, which would invalidate iterators.
    ShootObj* s = lstShoot[i].Get();
    if (s && s->gameObject() && s->gameObject()->activeSelf()) s->OnUpdate(time);
  }
  // Sweeping after the steps means a shot that went inactive during this pass is destroyed in the
  // same call. The order of the survivors is kept.
  std::vector<engine::Handle<ShootObj>> keep;
  keep.reserve(lstShoot.size());
  for (engine::Handle<ShootObj>& h : lstShoot) {
    ShootObj* s = h.Get();
    if (s && s->gameObject() && s->gameObject()->activeSelf()) {
      keep.push_back(h);
      continue;
    }
    if (s && s->gameObject()) s->gameObject()->engine().Destroy(s->gameObject());
  }
  lstShoot.swap(keep);
}

void ShootMgr::DestroyShoot(ShootObj* shoot) {
  // Only hides the projectile; the next sweep destroys it, so pointers to it held during a step
  // stay usable.
  if (shoot && shoot->gameObject()) shoot->gameObject()->SetActive(false);
}

void ShootMgr::Clear() {
  // Destroys at once, so this must not be called from inside a projectile's step.
  for (engine::Handle<ShootObj>& h : lstShoot)
    if (ShootObj* s = h.Get(); s && s->gameObject()) s->gameObject()->engine().DestroyImmediate(s->gameObject());
  lstShoot.clear();
}

void ShootMgr::NotifyShootDeactivate(ShootObj* shoot) {
  if (!shoot) return;
  BattleSync::ShootDie p;
  p.set_player(shoot->OwnerID());
  p.set_shootid(shoot->nUniqueIDByPlayer);
  PushBS(BS_SHOOT_DIE, p);
}

void ShootMgr::RecvShootDie(const BattleSync::ShootDie& packet) {
  // A death for a shot that is not listed, such as one already swept, is ignored.
  if (ShootObj* s = GetShootByPlayerAndID(packet.player(), packet.shootid())) s->DeactivateWaitDestroy_Imp();
}

ShootObj* ShootMgr::GetShootByPlayerAndID(int64_t lPlayerID, int nShootID) const {
  for (const engine::Handle<ShootObj>& h : lstShoot)
    if (ShootObj* s = h.Get(); s && s->OwnerID() == lPlayerID && s->nUniqueIDByPlayer == nShootID) return s;
  return nullptr;
}
