/*
 * Rebuilds an object tree from the top down: each object is created under its already copied
 * parent, given its parts, then its children, and last its active flag.
 */
#include "platform/engine/FrozenCopy.h"

#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

namespace engine {

namespace {

void CopyFrozenParts(const GameObject& src, GameObject& dst) {
  dst.SetTag(src.tag());
  dst.SetLayer(src.layer());
  const Transform* st = src.transform();
  Transform* dt = dst.transform();
  dt->SetLocalPosition(st->localPosition());
  dt->SetLocalRotation(st->localRotation());
  dt->SetLocalScale(st->localScale());
  // The search matches by dynamic_cast, so a subclass of Renderer is found too, but its copy is a
  // plain Renderer.
  for (Renderer* r : src.GetComponents<Renderer>()) {
    Renderer* c = dst.AddComponent<Renderer>();
    c->SetSharedMaterials(r->sharedMaterials());
    c->SetEnabled(r->enabled());
  }
  if (Animation* a = src.GetComponent<Animation>()) {
    Animation* c = dst.AddComponent<Animation>();
    for (const auto& s : a->States()) {
      c->AddClip(s->clip, s->name);
      c->CopyState(*s);
      AnimationState* cs = c->GetState(s->name);
      // Set after CopyState, so whatever that call leaves in the state, it ends with no speed and
      // no fade.
      cs->speed = 0;
      cs->fadeRate = 0;
    }
    c->SetEnabled(a->enabled());
  }
}

GameObject* CopyFrozenTree(Engine& eng, const GameObject& src, Transform* parent) {
  GameObject* dst = eng.CreateGameObject(src.name(), parent);
  CopyFrozenParts(src, *dst);
  // A child's transform must exist under dst, so the parent is created before this recursion
  // starts.
  for (Transform* ch : src.transform()->Children()) CopyFrozenTree(eng, *ch->gameObject(), dst->transform());
  // Switched off last, so the children were made under an active parent like the source's.
  dst->SetActive(src.activeSelf());
  return dst;
}

}  // namespace

GameObject* CopyFrozen(Engine& eng, const GameObject* src, Transform* parent) {
  return src ? CopyFrozenTree(eng, *src, parent) : nullptr;
}

}  // namespace engine
