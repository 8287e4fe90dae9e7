/*
 * Attaches a weapon model to a character's body and hangs its rebind parts on bones of the
 * character's model. Init must come first: it collects handles to those parts while they can still
 * be found below the weapon. BindToBone and Release work from that list alone.
 */
#include "actor/attachments/PlayerWeapon.h"

#include "actor/PlayerBody.h"
#include "actor/PlayerModel.h"
#include "actor/RoleUtils.h"
#include "platform/engine/BoneBinding.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

void PlayerWeaponRebind::BindToBone(const PlayerModel* owner) {
  engine::GameObject* model = owner ? owner->goModel.Get() : nullptr;
  if (!model) return;
  engine::Transform* bone = engine::FindBone(model->transform(), sBindBone);
  if (!bone) bone = engine::FindBone(model->transform(), sBindBone2);
  if (bone) engine::BindToBone(transform(), bone);
}

bool PlayerWeapon::Init(PlayerBody* owner) {
  if (!owner) return false;
  mOwner = &owner->BodyComponent();
  // Emptied first, so a repeated Init does not list the same renderers twice.
  arRenderer.clear();
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
    for (const auto& m : r->sharedMaterials()) RoleUtils::ValidateMaterialShader(m.get());
    arRenderer.emplace_back(r);
  }
  arRebind.clear();
  for (PlayerWeaponRebind* p : gameObject()->GetComponentsInChildren<PlayerWeaponRebind>(true)) arRebind.emplace_back(p);
  engine::Transform* t = transform();
  t->SetParent(owner->BodyComponent().transform(), false);
  // The local pose is reset after parenting, so it is relative to the character's body.
  t->SetLocalPosition(engine::Vector3());
  t->SetLocalScale(engine::Vector3(1, 1, 1));
  t->SetLocalRotation(engine::Quaternion());
  return true;
}

void PlayerWeapon::BindToBone(const PlayerModel* model) {
  for (auto& h : arRebind)
    if (PlayerWeaponRebind* p = h.Get()) p->BindToBone(model);
}

// Parts already gone are skipped through their handles, and the emptied list makes a second call
// do nothing.
void PlayerWeapon::Release() {
  for (auto& h : arRebind)
    if (PlayerWeaponRebind* p = h.Get()) engine().DestroyImmediate(p->gameObject());
  arRebind.clear();
}
