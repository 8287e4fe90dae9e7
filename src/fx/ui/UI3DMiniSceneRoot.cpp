/*
 * Instantiates a mini scene by name under this root and tracks it by handle. A new scene first
 * clears the old one, so a name that fails to load leaves the root empty.
 */
#include "fx/ui/UI3DMiniSceneRoot.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace {
engine::Handle<UI3DMiniSceneRoot> _curRoot;
}  // namespace

void UI3DMiniSceneRoot::Awake() { _curRoot = this; }

void UI3DMiniSceneRoot::OnDestroy() {
  // A newer root may have taken over already; its entry must survive the older one's destruction.
  if (_curRoot.Get() == this) _curRoot = {};
}

UI3DMiniSceneRoot* UI3DMiniSceneRoot::GetCur() { return _curRoot.Get(); }

UI3DMiniScene* UI3DMiniSceneRoot::CreateMiniScene(std::string_view res) {
  ClearMiniScene();
  auto tpl = engine().resources().LoadTemplate("Prefab/GUI/MiniScene/" + std::string(res));
  if (!tpl) return nullptr;
  engine::GameObject* go = engine().Instantiate(tpl);
  if (!go) return nullptr;
  go->SetActive(true);
  engine::Transform* t = go->transform();
  t->SetParent(transform(), false);
  t->SetLocalPosition(engine::Vector3::Zero());
  t->SetLocalRotation(engine::Quaternion::Identity());
  t->SetLocalScale(engine::Vector3::One());
  mCurScene = go->GetComponent<UI3DMiniScene>();
  if (!mCurScene) engine().Destroy(go);  // not a mini scene: nothing to keep
  return mCurScene.Get();
}

// A scene destroyed elsewhere reads as null here and is simply forgotten.
void UI3DMiniSceneRoot::ClearMiniScene() {
  if (UI3DMiniScene* s = mCurScene.Get()) engine().Destroy(s->gameObject());
  mCurScene = {};
}
