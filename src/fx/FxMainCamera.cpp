#include "fx/FxMainCamera.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"

engine::Camera* FxMainCamera() {
  engine::Engine* eng = engine::Engine::Current();
  engine::GameObject* go = eng ? eng->FindWithTag("MainCamera") : nullptr;
  return go ? go->GetComponent<engine::Camera>() : nullptr;
}
