#include "fx/FxMainCamera.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "scene/GameScene.h"

engine::Camera* FxMainCamera() {
  // The fight's scene keeps its main camera; other scenes tag theirs.
  GameScene* scene = GameScene::CurScene ? GameScene::CurScene() : nullptr;
  if (scene && scene->camMain) return scene->camMain.Get();
  engine::Engine* eng = engine::Engine::Current();
  engine::GameObject* go = eng ? eng->FindWithTag("MainCamera") : nullptr;
  return go ? go->GetComponent<engine::Camera>() : nullptr;
}
