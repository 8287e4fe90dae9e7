/*
 * Assembles a pet and passes work to its parts. Init looks up the configuration, builds the model
 * and makes one PetState per configured state; from then on DoUpdate steps the current state, and
 * the states call back into SetState, SetFace and the effect and direction helpers here. A single
 * mFace value governs the model's mirroring, the direction mapping and the teleport effect's turn.
 */
#include "actor/attachments/pet/PetMain.h"

#include "Def/Role.pb.h"
#include "actor/PlayerModel.h"
#include "actor/PlayerResMgr.h"
#include "actor/RoleUtils.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/attachments/pet/PetAI.h"
#include "actor/attachments/pet/PetConfMgr.h"
#include "actor/attachments/pet/PetEffectMgr.h"
#include "actor/attachments/pet/PetState.h"
#include "core/LogMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "scene/GroundSlopeCalc.h"

// Defined here rather than in the header because the unique_ptr members need the complete PetAI,
// PetEffectMgr and PetState types to be destroyed.
PetMain::PetMain() = default;
PetMain::~PetMain() = default;

// "petfox" gives "fox"; "pet" has nothing after its third character and gives an empty group.
std::string PetMain::ModelGroup(const std::string& sModel) { return sModel.size() > 3 ? sModel.substr(3) : std::string(); }

void PetMain::Init(const ItemPtr& pit, PlayerBody* pl) {
  mOwner = pl;
  mItem = std::dynamic_pointer_cast<PetItem>(pit);
  mConf = mItem ? PetConfMgr::Instance().GetPetConf(mItem->src.idx()) : nullptr;
  mEffMgr = std::make_unique<PetEffectMgr>(this);
  // The model comes before the states: SetState below starts the idle state, which cross-fades on
  // the mAnim found here.
  _BuildModel();
  // mCurState points into lstState without owning, so it is cleared before the states it may refer
  // to are destroyed.
  mCurState = nullptr;
  lstState.clear();
  if (mConf) {
    // Each state gets a pointer to its own entry that shares ownership of the whole PetConf, so a
    // state's configuration lives as long as the state does, even after a reload.
    for (const PetStateConf& sc : mConf->lstStateConf)
      lstState.push_back(PetState::Create(this, std::shared_ptr<const PetStateConf>(mConf, &sc)));
    SetState(PET_STATE_IDLE);
  }
  mAI = std::make_unique<PetAI>(this);
  // Without an owner the pet is still built but stays where its object is.
  if (!pl) return;
  transform()->SetPosition(pl->GetPos());
  const Def::Role* role = pl->GetRoleInfo();
  LogMgr::Log(LogMgr::LOG_FUNCTION, "pet: " + _Name() + " follows " + (role ? role->name() : std::string("?")) + " in " +
                                        engine().scenes().GetActiveScene().name + (mConf ? "" : " (no configuration: it stands)"));
}

std::string PetMain::_Name() const {
  return mItem && mItem->pro ? mItem->pro->name() : std::to_string(mItem ? mItem->src.idx() : 0);
}

void PetMain::_BuildModel() {
  PlayerResMgr* res = PlayerResMgr::Cur();
  const std::string model = mItem && mItem->pro ? mItem->pro->model() : std::string();
  const std::string group = ModelGroup(model);
  if (!res || group.empty()) {
    // A name without a group names no bundle; the pet follows without a model.
    if (!model.empty()) LogMgr::LogWarning(LogMgr::LOG_DEBUG, "Pet model name names no bundle group: " + model);
    return;
  }
  auto req = res->LoadRes(PlayerResMgr::eLoadType::pet, group, model);
  if (!req || !req->oResult) return;
  engine::GameObject* go = engine().Instantiate(req->oResult);
  if (!go) return;
  vOriScale = go->transform()->localScale();
  go->transform()->SetParent(transform(), false);
  // The template's own scale is replaced by 1, the size SetFace also uses, so the first turn
  // changes only the mirroring and not the size.
  go->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
  goModel = go;
  // Searched through the whole model; a null result is allowed, and the states then run their
  // clocks without animation.
  mAnim = go->GetComponentInChildren<engine::Animation>(true);
  arTagBones.clear();
  for (ModelTagPoint* tp : go->GetComponentsInChildren<ModelTagPoint>(true)) arTagBones.emplace_back(tp);
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
    for (const auto& m : r->sharedMaterials()) RoleUtils::ValidateMaterialShader(m.get());
}

void PetMain::DoUpdate(float time) {
  if (mCurState) mCurState->DoUpdate(time);
}

bool PetMain::SetState(int nState) {
  // The first entry with the id wins when a configuration repeats one. Asking for the state
  // already running restarts it from frame 0.
  for (const auto& st : lstState) {
    if (st->Conf().idx != nState) continue;
    mCurState = st.get();
    mCurState->Start();
    // The snap happens once, on entry; the move state does its own grounding each step.
    if (mCurState->Conf().stickground)
      transform()->SetPosition(GroundSlopeCalc::Instance().SnapToSlop(transform()->position()));
    return true;
  }
  return false;
}

void PetMain::SetFace(int f) {
  // mFace starts at 0, which is neither direction, so the first real facing gets past this test.
  if (f == mFace) return;
  mFace = f;
  vOriScale = engine::Vector3(1, 1, 1);
  if (engine::GameObject* m = goModel.Get())
    m->transform()->SetLocalScale(f == ePlayerFaceDir::left ? engine::Vector3(1, 1, -1) : engine::Vector3(1, 1, 1));
}

void PetMain::TurnToFaceOwner() {
  const PlayerBody* owner = Owner();
  if (!owner) return;
  // A pet at exactly its owner's x turns left.
  SetFace(owner->GetPos().x > GetPos().x ? ePlayerFaceDir::right : ePlayerFaceDir::left);
}

void PetMain::TriggerSkillStart() {
  const PlayerBody* owner = Owner();
  if (!mItem || !mConf || !owner) return;
  // Played before the move and the turn, so the effect marks the place the pet leaves.
  PlayTeleportEffect();
  transform()->SetPosition(owner->GetPos());
  SetFace(owner->GetFace());
  const int act = mItem->skdetail ? mItem->skdetail->pet_act() : 0;
  // The pet has already jumped to its owner here; when no state has the id it simply goes on in
  // its current one.
  if (SetState(act)) LogMgr::Log(LogMgr::LOG_DEBUG, "pet: " + _Name() + " joins the skill in state " + std::to_string(act));
}

void PetMain::PlayTeleportEffect() {
  if (!fnSpawnPubEffectRot) return;
  // The yaw is 0 as long as no facing has been set.
  const float yaw = mFace == ePlayerFaceDir::left ? -90.0f : mFace == ePlayerFaceDir::right ? 90.0f : 0.0f;
  fnSpawnPubEffectRot("Prefab/Effect/common/PetTeleport", GetTagBone("Pelvis")->position(),
                      engine::Quaternion::Euler(0, yaw, 0));
}

engine::Vector3 PetMain::TransformPoint(engine::Vector3 v) const { return GetPos() + TransformDir(v); }

engine::Vector3 PetMain::TransformDir(engine::Vector3 v) const {
  // Local z runs along world +x when facing right and along -x otherwise, and local x becomes
  // depth: (0.5, 1, 2) gives (2, 1, 0.5) facing right and (-2, 1, 0.5) facing left.
  return {mFace == ePlayerFaceDir::right ? v.z : -v.z, v.y, v.x};
}

engine::Transform* PetMain::GetTagBone(const std::string& tag) const {
  for (const auto& h : arTagBones)
    if (ModelTagPoint* tp = h.Get(); tp && tp->sName == tag) return tp->transform();
  // Falling back to the pet's own transform lets PlayTeleportEffect use the result without a
  // check, also for a pet without a model.
  return transform();
}

engine::GameObject* PetMain::SpawnEffect(const std::string& res, const std::string& bone) {
  return mEffMgr ? mEffMgr->SpawnEffect(res, bone) : nullptr;
}
