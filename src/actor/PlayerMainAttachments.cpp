// PlayerMain's attachments: the weapon, wing, pet, mount and shadow it builds and releases.
#include <string>

#include "actor/Player.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerMaterialControl.h"
#include "actor/PlayerModel.h"
#include "actor/PlayerResMgr.h"
#include "actor/attachments/PlayerAttachments.h"
#include "actor/attachments/PlayerShake.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

// Depth-first search below `t`, whose own name is not tested. The whole subtree of an earlier
// child is searched before a later sibling, so with duplicate names a deep match under the first
// child wins over a direct second child.
engine::Transform* FindDeepAttachment(engine::Transform* t, std::string_view name) {
  for (engine::Transform* ch : t->Children()) {
    if (ch->gameObject()->name() == name) return ch;
    if (engine::Transform* f = FindDeepAttachment(ch, name)) return f;
  }
  return nullptr;
}

}  // namespace

// ---- attachments ---------------------------------------------------------------

engine::GameObject* PlayerMain::_LoadAttachment(int eType, const std::string& sGroup, const std::string& sRes) {
  // Gives null without a current resource manager or when the load yields no object. Otherwise
  // each call instantiates a new copy, which the caller has to keep or destroy.
  PlayerResMgr* res = PlayerResMgr::Cur();
  if (!res) return nullptr;
  auto req = res->LoadRes(static_cast<PlayerResMgr::eLoadType>(eType), sGroup, sRes);
  if (!req || !req->oResult) return nullptr;
  return engine().Instantiate(req->oResult);
}

// Builds from the item's model text, or from the class default when there is no item or prototype.
// For class 3 the default is group "3001" and resource "wp3001"; an item model "wp3001" splits
// into the same pair. `mWeapon` is overwritten without releasing what it held, so ReleaseWeapon
// has to come first when a weapon is already worn.
engine::GameObject* PlayerMain::BuildWeapon(const ItemPtr& weapon) {
  if (!mModel || !mOwner) return nullptr;
  const std::string cls = std::to_string(mOwner->mRoleInfo.cls());
  const std::string defGroup = cls + "001", defRes = "wp" + cls + "001";
  std::string group = defGroup, resName = defRes;
  if (weapon && weapon->pro) {
    const std::string& model = weapon->pro->model();
    // The group is the model text without its first two characters; a text too short for
    // that names no bundle and falls back.
    group = model.size() > 2 ? model.substr(2) : std::string();
    resName = model;
  }
  engine::GameObject* go = _LoadAttachment(static_cast<int>(PlayerResMgr::eLoadType::weapon), group, resName);
  if (!go) {
    LogMgr::LogWarning(LogMgr::LOG_DEBUG, GameLang::GetText(864) + resName);
    // A resource that can't be loaded costs only a warning, and the class default is tried in its
    // place; null comes back when that fails too.
    go = _LoadAttachment(static_cast<int>(PlayerResMgr::eLoadType::weapon), defGroup, defRes);
  }
  if (!go) return nullptr;
  // The template need not carry the component, since one is added when it is absent.
  PlayerWeapon* wp = go->GetComponent<PlayerWeapon>();
  if (!wp) wp = go->AddComponent<PlayerWeapon>();
  // A failed Init destroys the new copy before it is bound, leaving `mWeapon` and the material
  // part list as they were.
  if (!wp->Init(this)) {
    engine().DestroyImmediate(go);
    return nullptr;
  }
  wp->BindToBone(mModel.get());
  if (mPlayerMtrlCtrl) mPlayerMtrlCtrl->RebuildPartList();
  mWeapon = wp;
  return go;
}

void PlayerMain::ReleaseWeapon() {
  // The part's own Release runs while its object still exists, then the object is destroyed at
  // once. With no live weapon only the handle is cleared, so repeated calls do nothing more.
  if (PlayerWeapon* wp = mWeapon.Get()) {
    wp->Release();
    engine().DestroyImmediate(wp->gameObject());
  }
  mWeapon.Reset();
}

// There is no class default here: a missing item or prototype means no wing. The model text serves
// whole as both group and resource name, without the prefix cut used for weapons.
engine::GameObject* PlayerMain::BuildWing(const ItemPtr& wing) {
  if (!mModel || !wing || !wing->pro) return nullptr;
  const std::string group = wing->pro->model();
  const std::string resName = group;
  const int wingType = static_cast<int>(PlayerResMgr::eLoadType::wing);
  engine::GameObject* go = _LoadAttachment(wingType, group, resName);
  if (!go) {
    LogMgr::LogWarning(LogMgr::LOG_DEBUG, GameLang::GetText(865) + resName);
    go = _LoadAttachment(wingType, group, group);
    if (!go) LogMgr::LogError(LogMgr::LOG_DEBUG, GameLang::GetText(866) + group);
  }
  if (!go) return nullptr;
  PlayerWing* w = go->GetComponent<PlayerWing>();
  // Made below the character; Init hangs it on its tag point when the model has one.
  go->transform()->SetParent(transform(), false);
  // Unlike a weapon, a wing must have its component on the template already; a copy without it is
  // destroyed just like one whose Init fails.
  if (!w || !w->Init(this, mModel.get())) {
    engine().DestroyImmediate(go);
    return nullptr;
  }
  go->SetTag("Wing");
  if (mPlayerMtrlCtrl) mPlayerMtrlCtrl->RebuildPartList();
  mWing = w;
  return go;
}

void PlayerMain::ReleaseWing() {
  if (PlayerWing* w = mWing.Get()) {
    w->Release();
    engine().DestroyImmediate(w->gameObject());
  }
  mWing.Reset();
}

// Instantiates the shared pet template and lets Init fit it to the item. This character holds the
// handle, even when `owner` is another character.
PetMain* PlayerMain::BuildPet(const ItemPtr& pet, PlayerMain* owner, bool bSingle) {
  PlayerResMgr* res = PlayerResMgr::Cur();
  if (!pet || !res || !res->pfPetMain) return nullptr;
  engine::GameObject* go = engine().Instantiate(res->pfPetMain);
  if (!go) return nullptr;
  PetMain* pm = go->GetComponent<PetMain>();
  if (!pm) pm = go->AddComponent<PetMain>();
  mPet = pm;
  pm->Init(pet, owner);
  // In single mode the pet becomes a child of the owner and moves with it, at a fixed offset of
  // 0.55 on x and -0.55 on z, with its "yz" child switched off. Otherwise it is left unparented
  // here.
  if (bSingle && owner) {
    go->transform()->SetParent(owner->transform(), false);
    go->transform()->SetLocalPosition(engine::Vector3(0.55f, 0, -0.55f));
    if (engine::Transform* yz = FindDeepAttachment(go->transform(), "yz")) yz->gameObject()->SetActive(false);
  }
  return pm;
}

void PlayerMain::ReleasePet() {
  if (PetMain* pm = mPet.Get()) engine().DestroyImmediate(pm->gameObject());
  mPet.Reset();
}

// The mount is made as a child of this character, at its origin and unit scale.
RideMain* PlayerMain::BuildRide(const ItemPtr& ride, bool bSingle) {
  if (!ride) return nullptr;
  engine::GameObject* go = engine().CreateGameObject("ride", transform());
  go->transform()->SetLocalPosition(engine::Vector3());
  go->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
  RideMain* rm = go->AddComponent<RideMain>();
  rm->Init(ride, this);
  rm->SetFace(GetFace());  // a mount built under a rider facing left starts mirrored
  // A single mount is not remembered, so ReleaseRide won't destroy it; the returned pointer is
  // then the caller's means of reaching it.
  if (!bSingle) mRide = rm;
  return rm;
}

void PlayerMain::ReleaseRide() {
  if (RideMain* rm = mRide.Get()) engine().DestroyImmediate(rm->gameObject());
  mRide.Reset();
  // The model goes back to its local origin whether or not a mount was held, so no seat offset
  // outlasts the ride.
  if (mModel && mModel->goModel) mModel->goModel->transform()->SetLocalPosition(engine::Vector3());
}

// ---- body shake ----------------------------------------------------------------

void PlayerMain::ShakeBody(float fDuration, float fAmp, float fInterval) {
  mBodyShake = {fDuration, fAmp, fInterval};
  // While a shake component is present, a new request only replaces `mBodyShake`; the component's
  // own fields are not touched here, and no second one is added.
  if (gameObject()->GetComponent<PlayerShake>()) return;
  PlayerShake* sh = gameObject()->AddComponent<PlayerShake>();
  sh->fShakeMag = fAmp;
  sh->fDuration = fDuration;
  sh->fInterval = fInterval;
  if (engine::Transform* model = transform()->Find("model")) sh->trTarget = model->gameObject();
}

void PlayerMain::ReplaceShadow(const std::string& sRes, bool bHideTemplateShadow) {
  PlayerShadow* sh = mShadow.Get();
  // Without a shadow part nothing changes, not even the visibility of the template's shadow.
  if (!sh) return;
  if (fnInstantiateEffect)
    if (engine::GameObject* fx = fnInstantiateEffect(sRes, sh->transform())) {
      fx->transform()->SetLocalPosition(engine::Vector3());
      fx->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
      goShadowEffect = fx;
    }
  // Applied whether or not an effect was created; passing false switches the template's shadow on
  // again.
  if (engine::GameObject* ori = goOriShadow.Get()) ori->SetActive(!bHideTemplateShadow);
}
