#include "login/PlatformInterface.h"

#include "platform/engine/Engine.h"

void PlatformInterface::InitPlatformObject() {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  engine::GameObject* go = eng->Find("Platform");
  if (!go) {
    go = eng->CreateGameObject("Platform");
    eng->DontDestroyOnLoad(go);
  }
  if (!go->GetComponent<PlatformInterface>()) go->AddComponent<PlatformInterface>();
}
