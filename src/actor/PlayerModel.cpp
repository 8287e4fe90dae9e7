/*
 * Builds and drives a character's visible model. BuildPlayerModel must come first: it instantiates
 * the template under the owner, records its scale and sizes the controller through
 * ReInitComponents. BuildPlayerAnimation then fills the model's animation component from separate
 * set resources, and OnStart settles what depends on the finished character. The playback helpers
 * and Hide, Show and OnFaceChange act on goModel and do nothing without a model.
 */
#include "actor/PlayerModel.h"

#include "actor/Player.h"
#include "actor/PlayerDef.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerResMgr.h"
#include "actor/act/PlayerRootMotionCalc.h"
#include "actor/RoleUtils.h"
#include "core/GameUtils.h"
#include "platform/engine/CharacterController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"

void PlayerModelInfo::OnEnable() {
  engine::Transform* root = transform();
  // Transforms already set by the template win; the name search only fills empty fields.
  if (!trMotionRoot) trMotionRoot = GameUtils::FindChildRecursive(root, "motion");
  if (!trHitEffect) trHitEffect = GameUtils::FindChildRecursive(root, "Bip01 Spine1");
  if (!trHitEffect) trHitEffect = GameUtils::FindChildRecursive(root, "Bip01");
}

void ModelTagPoint::Awake() {
  static constexpr std::string_view kBone = "Bip01 ";
  const std::string& n = gameObject()->name();
  // "Bip01 Head" gives "Head". A bare "Bip01 " has nothing after the prefix and leaves the point
  // unnamed, as does any other object name.
  if (sName.empty() && n.size() > kBone.size() && n.compare(0, kBone.size(), kBone) == 0)
    sName = n.substr(kBone.size());
}

PlayerModel::PlayerModel(PlayerMain* owner) : plOwner(owner) {}

PlayerModel::~PlayerModel() = default;

// Looked up through the handle on each call, so it gives null once the model is gone.
PlayerModelInfo* PlayerModel::Info() const {
  engine::GameObject* m = goModel.Get();
  return m ? m->GetComponent<PlayerModelInfo>() : nullptr;
}

bool PlayerModel::BuildPlayerModel(const std::string& sGroup, const std::string& sModelName, bool bIsNPC,
                                   Player* /*player*/) {
  PlayerResMgr* res = PlayerResMgr::Cur();
  // An empty name (a refused NPC model text) names no bundle.
  if (!res || !plOwner || sModelName.empty()) return false;
  // The group matters only for NPCs; a hero model uses its own name for both arguments.
  auto req = bIsNPC ? res->LoadRes(PlayerResMgr::eLoadType::npc_model, sGroup, sModelName)
                    : res->LoadRes(PlayerResMgr::eLoadType::hero_model, sModelName, sModelName);
  if (!req || !req->oResult) return false;
  engine::Engine& eng = plOwner->engine();
  engine::Transform* ownerTr = plOwner->transform();
  engine::GameObject* model = eng.Instantiate(req->oResult);
  if (!model) return false;
  model->SetName("model");
  model->transform()->SetParent(ownerTr, false);
  model->transform()->SetLocalRotation(engine::Quaternion());
  model->transform()->SetLocalPosition(engine::Vector3());
  // Taken before any mirroring, as OnFaceChange derives both facings from this value.
  vOriScale = model->transform()->localScale();
  goModel = model;

  if (PlayerModelInfo* info = model->GetComponent<PlayerModelInfo>()) {
    // The point hangs on the owner, not the model, so mirroring or hiding the model does not
    // affect it. With a role height of 2 it sits at (0, 2, 0).
    engine::GameObject* top = eng.CreateGameObject("Top", ownerTr);
    top->transform()->SetLocalPosition(engine::Vector3(0, info->fRoleHeight, 0));
    top->transform()->SetLocalRotation(engine::Quaternion());
    top->AddComponent<ModelTagPoint>()->sName = "Top";
    m_Animation = info->anmMain;
  }
  for (engine::Renderer* r : model->GetComponentsInChildren<engine::Renderer>(true))
    for (auto& m : r->sharedMaterials()) RoleUtils::ValidateMaterialShader(m.get());
  arEfBind.clear();
  if (fnCollectEfBind)
    for (engine::Component* ef : fnCollectEfBind(model)) arEfBind.emplace_back(ef);
  // Needs goModel, set above, because it reads the sizes through Info().
  ReInitComponents();
  // Runs after "Top" is created, so that point is in the list as well.
  if (!mTagPtCollected) {
    arModelTagPt = plOwner->gameObject()->GetComponentsInChildren<ModelTagPoint>(true);
    mTagPtCollected = true;
  }
  return true;
}

void PlayerModel::ReInitComponents() {
  PlayerModelInfo* info = Info();
  // Applies only if the owner is the PlayerMain that the lookup on its object returns; another one
  // on the same object must not resize the shared controller.
  if (!plOwner || !info || plOwner->gameObject()->GetComponent<PlayerMain>() != plOwner) return;
  m_HitEffectBind = info->trHitEffect;
  if (auto* cc = plOwner->gameObject()->GetComponent<engine::CharacterController>()) {
    cc->height = info->fRoleHeight;
    cc->radius = info->fRoleRadius;
    // Half the height puts the bottom of the capsule at the object's origin: height 2 gives a
    // centre at y = 1 and a span from 0 to 2.
    cc->center = engine::Vector3(0, info->fRoleHeight * 0.5f, 0);
  }
  fHeight = info->fRoleHeight;
  fRaduis = info->fRoleRadius;
}

void PlayerModel::AddClipsFrom(engine::GameObject* anmObj) {
  if (!anmObj || !m_Animation) return;
  engine::Animation* src = anmObj->GetComponentInChildren<engine::Animation>(true);
  if (!src) return;
  for (auto& st : src->States()) m_Animation->AddClip(st->clip, st->name);
}

void PlayerModel::SetUpRootMotion(engine::GameObject* anmObj, engine::Transform* skeleton) {
  if (!mRootMotion || !anmObj) return;
  // The curves are read from the set's temporary instance, so this must run before loadSet
  // destroys it.
  auto map = std::make_shared<PlayerRootMotionCurveMapForAct>(anmObj->GetComponentInChildren<PlayerRootMotionConf>(true));
  mRootMotion->Init(plOwner, skeleton, std::move(map));
}

void PlayerModel::BuildPlayerAnimation(bool bIncludeFight) {
  engine::GameObject* model = goModel.Get();
  if (!model || !plOwner) return;
  if (!m_Animation) m_Animation = model->GetComponentInChildren<engine::Animation>(true);
  // An animation that already has clips is left alone. A second call therefore adds nothing, and
  // bIncludeFight counts only in the call that fills the component.
  if (!m_Animation || m_Animation->GetClipCount() > 0) return;
  PlayerModelInfo* info = Info();
  if (!info) return;
  engine::GameObject* ownerGo = plOwner->gameObject();
  mRootMotion = ownerGo->GetComponentInChildren<PlayerRootMotionCalc>(true);
  // An existing calculator under the owner is reused; a new one is added only when none is found.
  if (!mRootMotion) mRootMotion = ownerGo->AddComponent<PlayerRootMotionCalc>();
  engine::Transform* skeleton = info->trSkeletonRoot;
  if (!skeleton) skeleton = GameUtils::FindChildRecursive(model->transform(), "Dummy01");

  PlayerResMgr* res = PlayerResMgr::Cur();
  if (!res) return;
  engine::Engine& eng = plOwner->engine();
  // Animation sets are templates; a temporary instance hands over its clips and curves.
  auto loadSet = [&](PlayerResMgr::eLoadType t, const std::string& name, bool rootMotion) {
    auto req = res->LoadRes(t, name, name);
    if (!req || !req->oResult) return false;
    engine::GameObject* obj = eng.Instantiate(req->oResult);
    // True tells the caller that the set's resource exists, not that clips were added.
    if (!obj) return true;
    AddClipsFrom(obj);
    if (rootMotion) SetUpRootMotion(obj, skeleton);
    eng.DestroyImmediate(obj);
    return true;
  };
  const int32_t act = plOwner->mOwner ? plOwner->mOwner->GetActType() : 0;
  if (PlayerDef::IsMainRoleClass(act)) {
    const std::string set = std::to_string(act);
    // Without the base set the fight set is not tried. A class type of 3 would load "3" and then,
    // in battle, "3f".
    if (!loadSet(PlayerResMgr::eLoadType::hero_anm, set, true)) return;
    // The fight set adds clips only; root motion keeps the curves of the base set.
    if (bIncludeFight) loadSet(PlayerResMgr::eLoadType::hero_anm, set + "f", false);
    return;
  }
  if (!fnNPCAnmIdx || !plOwner->mOwner) return;
  loadSet(PlayerResMgr::eLoadType::npc_anm, std::to_string(fnNPCAnmIdx(plOwner->mOwner)), true);
}

void PlayerModel::OnStart() {
  engine::GameObject* model = goModel.Get();
  if (!model) return;
  // Reached when the model information gave no hit-effect point; this search starts at "Bip01" and
  // not at the spine.
  if (!m_HitEffectBind) {
    m_HitEffectBind = GameUtils::FindChildRecursive(model->transform(), "Bip01");
    if (!m_HitEffectBind) m_HitEffectBind = GameUtils::FindChildRecursive(model->transform(), "Bip01 Spine");
  }
  if (plOwner && plOwner->mActEffectMgr && fnRebindEfBind)
    for (const auto& ef : arEfBind)
      if (ef) fnRebindEfBind(plOwner, ef.Get());
}

engine::Transform* PlayerModel::GetTagPointByName(const std::string& sName) const {
  for (ModelTagPoint* p : arModelTagPt)
    if (p && !p->IsDestroyed() && p->sName == sName) return p->transform();
  return nullptr;
}

engine::Transform* PlayerModel::FindBone(const std::string& sName) const {
  engine::GameObject* model = goModel.Get();
  return model ? GameUtils::FindChildRecursive(model->transform(), sName) : nullptr;
}

void PlayerModel::OnFaceChange(int eFace) {
  engine::GameObject* model = goModel.Get();
  if (!model) return;
  // Both facings are computed from the stored scale, not the current one, so repeating a face does
  // not flip it back: from scale (1, 1, 1), face 1 gives z = -1 each time.
  if (eFace == 2) model->transform()->SetLocalScale(vOriScale);
  else if (eFace == 1) model->transform()->SetLocalScale(engine::Vector3(vOriScale.x, vOriScale.y, -vOriScale.z));
}

void PlayerModel::Hide() {
  if (engine::GameObject* m = goModel.Get()) m->SetActive(false);
}

void PlayerModel::Show() {
  if (engine::GameObject* m = goModel.Get()) m->SetActive(true);
}

void PlayerModel::Destroy() {
  if (engine::GameObject* m = goModel.Get()) m->engine().Destroy(m);
  goModel.Reset();
  // These raw pointers may lead into the model being destroyed, so they are dropped along with the
  // handle.
  m_Animation = nullptr;
  m_HitEffectBind = nullptr;
}

// The handle is tested first, so m_Animation is not touched once the model is gone.
bool PlayerModel::HasAnimation() const { return goModel && m_Animation && !m_Animation->IsDestroyed(); }

void PlayerModel::PlayAnimation(const std::string& sName) {
  if (HasAnimation()) m_Animation->Play(sName);
}

void PlayerModel::CrossFadeAnimation(const std::string& sName, float fFade) {
  if (HasAnimation()) m_Animation->CrossFade(sName, fFade);
}

void PlayerModel::SetAnimationFrame(const std::string& sName, float fFrame) {
  if (!HasAnimation()) return;
  engine::AnimationState* st = m_Animation->GetState(sName);
  if (!st) return;
  st->speed = 0;
  const float rate = st->frameRate();
  // Converts a frame number to seconds: frame 15 at 30 frames per second gives 0.5. A rate of zero
  // would divide by zero, so the time becomes 0.
  st->time = rate > 0 ? fFrame / rate : 0.0f;
}
