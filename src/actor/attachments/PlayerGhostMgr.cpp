/*
 * Copies the player's model, strips and partly hides the copy, places it under the scene root and
 * hands it to a PlayerGhost to fade. Both Play overloads end in PlayCustom, which needs a body set
 * by SetPlayer that still exists. ClearEffect runs before CheckHide, so the hiding works on what
 * is left of the copy.
 */
#include "actor/attachments/PlayerGhostMgr.h"

#include "actor/attachments/PlayerGhost.h"
#include "core/ClientSettings.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrozenCopy.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

namespace {

// Effects and other late-drawn parts are drawn above this queue.
constexpr int kGhostEffectQueue = 2800;

// Appends a parent before the matches below it, and goes on below a match, so nested objects with
// the tag are all listed.
void GhostCollectByTag(engine::Transform* t, const std::string& tag, std::vector<engine::GameObject*>& out) {
  for (engine::Transform* ch : t->Children()) {
    if (ch->gameObject()->tag() == tag) out.push_back(ch->gameObject());
    GhostCollectByTag(ch, tag, out);
  }
}

void GhostSetRenderers(engine::GameObject* go, bool on) {
  for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(on);
}

}  // namespace

void PlayerGhostMgr::SetPlayer(PlayerBody* pl) { mPlayer = pl; }

void PlayerGhostMgr::Play(int style) {
  if (ClientSettings::nEnablePlayerGhost > 0) Play(style, PlayerGhostStartParam::HP_NONE);
}

void PlayerGhostMgr::Play(int style, int hide) {
  if (ClientSettings::nEnablePlayerGhost < 1) return;
  PlayerGhostStartParam p;
  p.eStyle = style;
  p.eHide = hide;
  p.cStart = engine::Color{1, 1, 1, 1};
  p.cEnd = engine::Color{1, 1, 1, 0};
  p.fLifeTime = 1;
  PlayCustom(p);
}

PlayerGhost* PlayerGhostMgr::PlayCustom(const PlayerGhostStartParam& param) {
  if (ClientSettings::nEnablePlayerGhost <= 0) return nullptr;
  PlayerBody* pl = mPlayer.Get();
  engine::GameObject* source = pl ? pl->ModelObject() : nullptr;
  if (!source) return nullptr;
  engine::Transform* root = fnSceneRoot ? fnSceneRoot() : nullptr;
  if (!root) return nullptr;
  engine::GameObject* copy = engine::CopyFrozen(engine(), source);
  // When ClearEffect returns false it has already destroyed the copy, so nothing may touch it
  // afterwards.
  if (!copy || !ClearEffect(copy)) return nullptr;
  CheckHide(copy, param.eHide);
  copy->SetName("(Ghost)" + pl->BodyComponent().gameObject()->name());
  copy->transform()->SetPosition(pl->TransformPoint(param.vOffset));
  copy->transform()->SetRotation(source->transform()->rotation());
  copy->transform()->SetParent(root, true);
  PlayerGhost* ghost = copy->AddComponent<PlayerGhost>();
  // Play may ask the engine to destroy the copy when it finds no renderers, so a non-null result
  // does not promise a lasting ghost.
  ghost->Play(param, source, pl);
  return ghost;
}

bool PlayerGhostMgr::ClearEffect(engine::GameObject* copy) {
  std::vector<engine::Renderer*> renderers = copy->GetComponentsInChildren<engine::Renderer>(true);
  if (renderers.empty()) {
    engine().DestroyImmediate(copy);
    return false;
  }
  // Handles, not pointers: destroying one effect can take a later entry below it along, and that
  // entry must then read as null.
  std::vector<engine::Handle<engine::GameObject>> drop;
  for (engine::Renderer* r : renderers) {
    r->gameObject()->SetActive(true);
    auto m = r->sharedMaterial();
    // Queue 2800 stays and 2801 is dropped. A renderer with no material is kept, and one with
    // several is cut down to a single material.
    if (m && m->renderQueue() > kGhostEffectQueue) drop.emplace_back(r->gameObject());
    else if (r->sharedMaterials().size() > 1) r->SetSharedMaterials({m});
  }
  // Destroyed after the walk: an effect may hold other renderers below it.
  for (auto& h : drop)
    if (engine::GameObject* go = h.Get()) engine().DestroyImmediate(go);
  // Gathered only after the effects are gone, so the list holds no animator that was destroyed
  // with them.
  for (engine::Animator* a : copy->GetComponentsInChildren<engine::Animator>(true)) engine().DestroyImmediate(a);
  return true;
}

// The body's weapon object belongs to the source model, so its counterpart in the copy is looked
// up by name. If none is found, HP_WEAPON hides nothing and HP_BODY hides everything.
void PlayerGhostMgr::CheckHide(engine::GameObject* copy, int hide) {
  if (hide == PlayerGhostStartParam::HP_NONE) return;
  PlayerBody* pl = mPlayer.Get();
  engine::GameObject* weapon = pl ? pl->WeaponObject() : nullptr;
  engine::Transform* wp = weapon ? FindTransform(copy->transform(), weapon->name()) : nullptr;
  if (hide == PlayerGhostStartParam::HP_WEAPON) {
    if (wp) GhostSetRenderers(wp->gameObject(), false);
  } else if (hide == PlayerGhostStartParam::HP_BODY) {
    // Everything goes off first because the weapon lies below the copy; in the other order it
    // would be switched off again.
    GhostSetRenderers(copy, false);
    if (wp) GhostSetRenderers(wp->gameObject(), true);
  }
}

engine::Transform* PlayerGhostMgr::FindTransform(engine::Transform* root, const std::string& name) {
  if (!root) return nullptr;
  for (engine::Transform* ch : root->Children()) {
    if (ch->gameObject()->name() == name) return ch;
    if (engine::Transform* f = FindTransform(ch, name)) return f;
  }
  return nullptr;
}

std::vector<engine::GameObject*> PlayerGhostMgr::FindTransforms(engine::Transform* root, const std::string& tag) {
  std::vector<engine::GameObject*> out;
  if (root) GhostCollectByTag(root, tag, out);
  return out;
}
