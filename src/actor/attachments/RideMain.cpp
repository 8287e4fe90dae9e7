/*
 * Builds and drives the mount under a character. Init stores the rider, the item and its
 * configuration record before it builds the model; the later state, facing and seat calls work on
 * the handles and scale kept there and cope with a model that did not load. Facing lives in mFace,
 * where 1 mirrors the model and 2 shows it as built, and directions and the teleport effect are
 * turned by the same value.
 */
#include "actor/attachments/RideMain.h"

#include "actor/PlayerBody.h"
#include "actor/PlayerModel.h"
#include "actor/PlayerResMgr.h"
#include "actor/RoleUtils.h"
#include "core/LogMgr.h"
#include "item/EquipItemProMgr.h"
#include "item/SkillItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"

namespace {
// A mount's bundle group is its model name from the third character on; a shorter name
// names no bundle.
std::string RideGroupOf(const std::string& model) { return model.size() > 2 ? model.substr(2) : std::string(); }
}  // namespace

const PlayerBody* RideMain::_Rider() const { return mOwner.Get(); }

void RideMain::Init(const ItemPtr& pit, PlayerBody* pl) {
  mOwner = pl;
  mConf = pit ? RideConfMgr::Instance().GetRideConf(pit->src.idx()) : nullptr;
  mItem = pit;
  _BuildModel();
  if (const PlayerBody* owner = _Rider()) transform()->SetPosition(owner->GetPos());
}

// Null covers a missing resource manager, an empty group and a failed load alike, so _BuildModel
// can try a second group on any of them.
engine::GameObject* RideMain::_LoadModel(const std::string& sGroup, const std::string& sName) {
  PlayerResMgr* res = PlayerResMgr::Cur();
  if (!res || sGroup.empty()) return nullptr;
  auto req = res->LoadRes(static_cast<int>(PlayerResMgr::eLoadType::ride), sGroup, sName);
  if (!req || !req->oResult) return nullptr;
  return engine().Instantiate(req->oResult);
}

void RideMain::_BuildModel() {
  if (!mItem || !mItem->pro) return;
  const std::string& model = mItem->pro->model();
  std::string name = model;
  if (const RideStarEffConf* star = EquipItemProMgr::Instance().GetRideStarEff(mItem->src.star())) name += star->model_surfix;
  // The suffixed model is looked for in its own group first, then in the plain model's. With model
  // "m_wolf" and suffix "_2", "m_wolf_2" is asked of group "wolf_2", then of "wolf".
  engine::GameObject* go = _LoadModel(RideGroupOf(name), name);
  if (!go && name != model) go = _LoadModel(RideGroupOf(model), name);
  if (!go) {
    LogMgr::LogWarning(LogMgr::LOG_DEBUG, "Ride model not found: " + name);
    return;
  }
  LogMgr::Log(LogMgr::LOG_SYSTEM, "ride: mounted " + name);
  goModel = go;
  mModelInfo = go->GetComponent<RideModelInfo>();
  // SetFace mirrors and restores from this scale, so it has to be taken while the model is still
  // unmirrored.
  vOriScale = go->transform()->localScale();
  go->transform()->SetParent(transform(), false);
  arTagBones.clear();
  for (ModelTagPoint* p : go->GetComponentsInChildren<ModelTagPoint>(true)) arTagBones.emplace_back(p);
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
    for (auto& m : r->sharedMaterials()) RoleUtils::ValidateMaterialShader(m.get());
}

bool RideMain::SetState(int nState) {
  RideModelInfo* info = mModelInfo.Get();
  if (!mConf || !info) return false;
  const RideStateConf* row = mConf->GetStateConfByPlayerState(nState);
  if (engine::Animation* anm = info->anm.Get(); anm && row) anm->CrossFade(row->anm.sAnm, 0.2f);
  return true;
}

void RideMain::SetFace(int f) {
  if (f == mFace) return;
  mFace = f;
  engine::GameObject* model = goModel.Get();
  if (!model) return;
  // Only z is negated, and from the stored scale rather than the current one, so repeated turns do
  // not add up.
  model->transform()->SetLocalScale(f == 1 ? engine::Vector3(vOriScale.x, vOriScale.y, -vOriScale.z) : vOriScale);
}

engine::Transform* RideMain::GetBackPoint() {
  // A model info without its binder seats the rider as a mount without model info does.
  if (RideModelInfo* info = mModelInfo.Get())
    if (engine::Transform* binder = info->trPlayerBinder) return binder;
  return transform();
}

void RideMain::TurnToFaceOwner() {
  const PlayerBody* owner = _Rider();
  if (!owner) return;
  // A rider at exactly the mount's x gives 1.
  SetFace(owner->GetPos().x > transform()->position().x ? 2 : 1);
}

void RideMain::TriggerSkillStart() {
  const PlayerBody* owner = _Rider();
  if (!mItem || !mConf || !owner) return;
  // The effect comes before the move and the turn, so it shows where the mount was and with its
  // former facing.
  PlayTeleportEffect();
  transform()->SetPosition(owner->GetPos());
  SetFace(owner->GetFace());
  const auto* sk = dynamic_cast<const SkillItem*>(mItem.get());
  // An item that is no SkillItem, or has no skill detail, asks for state 0.
  SetState(sk && sk->skdetail ? sk->skdetail->pet_act() : 0);
}

void RideMain::PlayTeleportEffect() {
  if (!fnSpawnPubEffectRot) return;
  engine::Transform* at = GetTagBone("Pelvis");
  const float yaw = mFace == 1 ? -90.0f : mFace == 2 ? 90.0f : 0.0f;
  fnSpawnPubEffectRot("Prefab/Effect/common/PetTeleport", at->position(), engine::Quaternion::Euler(0, yaw, 0));
}

engine::Vector3 RideMain::TransformPoint(engine::Vector3 vRelativePos) {
  return transform()->position() + TransformDir(vRelativePos);
}

engine::Vector3 RideMain::TransformDir(engine::Vector3 vRelDir) const {
  const float sign = mFace == 2 ? 1.0f : -1.0f;
  // Facing 2 sends local z along world +x, any other facing along -x; local x becomes world depth.
  // For example (0.5, 1, 2) turns into (2, 1, 0.5) with facing 2 and (-2, 1, 0.5) with facing 1.
  return {vRelDir.z * sign, vRelDir.y, vRelDir.x};
}

engine::Transform* RideMain::GetTagBone(const std::string& tag) {
  for (const auto& h : arTagBones)
    if (ModelTagPoint* p = h.Get(); p && p->sName == tag) return p->transform();
  return transform();
}
