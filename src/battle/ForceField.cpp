/*
 * Places force field boxes in front of their casters and moves the characters inside them on each
 * update. A manager enters a process-wide registry when built and leaves it when destroyed, and
 * ForBattle searches that registry. CreateForceField instantiates the template, positions it and
 * then calls Init, which computes the world box and attract point once. OnUpdate ages each active
 * field, tests the characters against its box and hands the hits to the push code, then clears
 * away one finished field.
 */
#include "battle/ForceField.h"

#include <algorithm>
#include <cmath>

#include "actor/Player.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "battle/Battle.h"
#include "battle/ShootMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

namespace {
constexpr const char* kForceFieldTemplate = "Prefab/Battle/ForceField";

// Non-owning pointers; the constructor and destructor of the manager keep the list in step with
// the living managers.
std::vector<ForceFieldMgr*>& Registry() {
  static std::vector<ForceFieldMgr*> r;
  return r;
}

// A character without an owner counts as team 0, and so does a null pointer.
int TeamOf(const PlayerMain* pl) { return pl && pl->mOwner ? pl->mOwner->nTeam : 0; }
}  // namespace

// ---- ForceField -----------------------------------------------------------------

void ForceField::Init(PlayerMain* caster, std::shared_ptr<const ForceFieldConf> conf, int eFace) {
  mCaster = caster;
  mDFConf = std::move(conf);
  fCurTime = 0;
  mFace = eFace;
  // The position is read here, before the object is moved to the box centre below, so the centre
  // and the attract point both start from the spawn point.
  const engine::Vector3 p = transform()->position();
  // Facing 2 points along +x, other values along -x. With the spawn at x = 10 and a reach offset
  // of 3 the centre lies at 13 or at 7; the depth offset is not mirrored.
  const float s = eFace == 2 ? 1.0f : -1.0f;
  const ForceFieldArea area = mDFConf ? mDFConf->Area : ForceFieldArea{};
  // Area pairs are (depth, reach): the first number is world z, the second x along the facing.
  const engine::Vector3 centre{p.x + s * area.vOffset.y, 0, p.z + area.vOffset.x};
  // The configured extends are half sizes, hence the doubling. The height of 100 lets characters
  // well above or below the ground still count as inside; the visible box is only 5 high.
  bbCache = engine::Bounds(centre, {2 * area.vExtends.y, 100, 2 * area.vExtends.x});
  vAttractCenterCache = {p.x + s * area.vAttrCenter.y, 0, p.z + area.vAttrCenter.x};
  transform()->SetPosition(centre);
  transform()->SetLocalScale({2 * area.vExtends.y, 5, 2 * area.vExtends.x});
}

PlayerMain* ForceField::Caster() const { return mCaster.Get(); }

void ForceField::Start() {
  if (nShowDebug != 1) return;
  if (auto* r = GetComponent<engine::Renderer>()) r->SetEnabled(true);
}

void ForceField::DoUpdate(float time) {
  fCurTime += time;
  // Hiding the object is the signal OnUpdate looks for when it removes fields. The comparison is
  // strict, so a field whose time equals its duration stays active.
  if (mDFConf && fCurTime > mDFConf->duration) gameObject()->SetActive(false);
}

// ---- ForceFieldMgr ----------------------------------------------------------------

ForceFieldMgr::ForceFieldMgr(Battle* owner) : mOwner(owner) {
  if (engine::Engine* eng = engine::Engine::Current()) pfForceFieldObj = eng->resources().LoadTemplate(kForceFieldTemplate);
  Registry().push_back(this);
}

ForceFieldMgr::~ForceFieldMgr() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// A manager bound to a scene stops being found once its marker object is gone, even while the
// manager itself still exists. One built directly has no marker and is found for as long as it
// lives.
ForceFieldMgr* ForceFieldMgr::ForBattle(const Battle* battle) {
  if (!battle) return nullptr;
  for (ForceFieldMgr* m : Registry())
    if (m->mOwner == battle && !(m->bSceneBound && !m->goSceneMark)) return m;
  return nullptr;
}

ForceFieldMgr* ForceFieldMgr::Cur() { return ForBattle(Battle::Cur()); }

ForceFieldMgr* ForceFieldMgr::Obtain(Battle* battle) {
  // The registry is made first so that it outlives the owned manager at exit.
  Registry();
  static std::unique_ptr<ForceFieldMgr> owned;
  if (!battle) return nullptr;
  if (ForceFieldMgr* m = ForBattle(battle)) return m;
  // Replaces the previous owned manager, so pointers from an earlier Obtain for another battle
  // dangle after this. The new manager registers before the old one is destroyed and unregisters.
  owned = std::make_unique<ForceFieldMgr>(battle);
  if (engine::Engine* eng = engine::Engine::Current()) {
    owned->goSceneMark = eng->CreateGameObject("ForceFieldMgrScene");
    owned->bSceneBound = true;
  }
  return owned.get();
}

ForceField* ForceFieldMgr::CreateForceField(const ForceFieldCreateParam& param) {
  engine::Engine* eng = engine::Engine::Current();
  // Made before the fight's resources were in place: the template is looked up again.
  if (!pfForceFieldObj && eng) pfForceFieldObj = eng->resources().LoadTemplate(kForceFieldTemplate);
  if (!pfForceFieldObj || !eng || !param.mConf) return nullptr;
  engine::GameObject* go = eng->Instantiate(pfForceFieldObj);
  if (!go) return nullptr;
  // Must precede Init, which derives the box from the transform's position.
  go->transform()->SetLocalPosition(param.vPos);
  go->transform()->SetLocalRotation(engine::Quaternion::Identity());
  ForceField* ff = go->GetComponent<ForceField>();
  if (!ff) {
    // A template without the component would leave an object that no list tracks, so it goes at
    // once.
    eng->DestroyImmediate(go);
    return nullptr;
  }
  ff->Init(param.mCaster, param.mConf, param.eFace);
  lstFF.emplace_back(ff);
  ++nMade;
  return ff;
}

void ForceFieldMgr::OnUpdate(float time) {
  if (!mOwner) return;
  for (size_t i = 0; i < lstFF.size(); ++i) {
    ForceField* ff = lstFF[i].Get();
    if (!ff || !ff->gameObject()->activeSelf()) continue;
    ff->DoUpdate(time);
    // Runs without a second look at the active flag: a field that expires in this very step still
    // pushes one last time.
    HandelForceFieldCollision(ff, time);
  }
  // One expired field leaves per step; the others wait hidden.
  for (size_t i = 0; i < lstFF.size(); ++i) {
    ForceField* ff = lstFF[i].Get();
    // Removes a field that is hidden or whose object has already been destroyed elsewhere; in the
    // latter case only the list entry is left to erase.
    if (ff && ff->gameObject()->activeSelf()) continue;
    if (ff) ff->gameObject()->engine().Destroy(ff->gameObject());
    lstFF.erase(lstFF.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
}

void ForceFieldMgr::HandelForceFieldCollision(ForceField* ff, float time) {
  if (!ff || !mOwner || !mOwner->GetScene()) return;
  PlayerMain* caster = ff->Caster();
  const int casterTeam = TeamOf(caster);
  const eForceFieldTargetType tt = ff->mDFConf ? ff->mDFConf->eTarget : eForceFieldTargetType::any;
  for (PlayerMain* pl : ShootMgr::ModeCharacters()) {
    if (pl->mResistance.bNoForceField) continue;
    // With the caster gone the team can't be compared, so the field then affects everyone in it.
    // While the caster exists it counts as its own ally.
    if (caster) {
      if (tt == eForceFieldTargetType::enemy && TeamOf(pl) == casterTeam) continue;
      if (tt == eForceFieldTargetType::ally && TeamOf(pl) != casterTeam) continue;
    }
    if (ff->GetBounds().Contains(pl->GetPos())) _HandelForceFieldHitPlayer(ff, pl, time);
  }
}

void ForceFieldMgr::_HandelForceFieldHitPlayer(ForceField* ff, PlayerMain* pl, float t) {
  if (!ff->mDFConf || !pl->mStateMgr) return;
  const ForceFieldForceConf& fc = ff->mDFConf->ForceConf;
  float sx = 0, sz = 0;
  if (fc.eType == eForceFieldForceType::attract) {
    const engine::Vector3 p = pl->GetPos(), c = ff->GetAttrCenter();
    // Only the sign of the distance matters: the pull is equally strong near and far. With a scale
    // of 2 and a step of 0.05 the move is 0.1 along the axis.
    sx = p.x < c.x ? 1.0f : -1.0f;
    sz = p.z < c.z ? 1.0f : -1.0f;
  } else if (fc.eType == eForceFieldForceType::direction) {
    // The facing push runs along x only; sz stays 0.
    sx = ff->GetFaceDir() == 2 ? 1.0f : -1.0f;
  }
  const engine::Vector3 mv{sx * fc.fPushScaleX * t, 0, sz * fc.fPushScaleZ * t};
  // Drops moves that amount to nothing, which includes force types other than the two above, and
  // characters without a current state to carry the move.
  if ((std::fabs(mv.x) < 1e-6f && std::fabs(mv.z) < 1e-6f) || !pl->mStateMgr->curState) return;
  pl->mStateMgr->DeltaMove(mv);
}

void RegisterForceFieldComponents(engine::ComponentRegistry& reg) { reg.Register<ForceField>("ForceField"); }
