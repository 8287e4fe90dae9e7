/*
 * Keeps one live object per effect name on a pet. SpawnEffect first looks for a tracked object of
 * that name and restarts it; otherwise it instantiates the template, places it under the pet and
 * lets the bind hook attach it to the tag point.
 */
#include "actor/attachments/pet/PetEffectMgr.h"

#include "actor/attachments/pet/PetMain.h"
#include "data/EffectResourceMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

PetEffectMgr::PetEffectMgr(PetMain* owner) : mOwner(owner) {}

engine::GameObject* PetEffectMgr::SpawnEffect(const std::string& res, const std::string& bone) {
  PetMain* pet = mOwner.Get();
  if (!pet || res.empty()) return nullptr;
  // Dead handles go first, which is why the loop below can use each component without a null
  // check.
  std::erase_if(lstEff, [](const engine::Handle<engine::Component>& h) { return !h.Get(); });
  for (const auto& h : lstEff) {
    engine::Component* eff = h.Get();
    if (eff->gameObject()->name() != res) continue;
    if (fnRestartPetEffect) fnRestartPetEffect(eff, pet->mFace);
    return eff->gameObject();
  }
  engine::Transform* tag = pet->GetTagBone(bone);
  std::shared_ptr<engine::Template> tpl = EffectResourceMgr::Instance().GetEffectPrefab(res);
  if (!tag || !tpl) return nullptr;
  engine::GameObject* go = pet->engine().Instantiate(tpl);
  if (!go) return nullptr;
  // The object's name is the key the search above compares with, so renaming it would make the
  // next call build a second one.
  go->SetName(res);
  go->transform()->SetPosition(tag->position());
  go->transform()->SetRotation(tag->rotation());
  go->transform()->SetParent(pet->transform());
  // Resets the placement relative to the pet; following the tag point is left to the bind hook,
  // which receives it.
  go->transform()->SetLocalPosition(engine::Vector3());
  go->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
  go->transform()->SetLocalRotation(engine::Quaternion::Identity());
  engine::Component* eff = fnBindPetEffect ? fnBindPetEffect(go, tag, pet->mFace) : nullptr;
  if (!eff) return nullptr;
  lstEff.emplace_back(eff);
  return go;
}
