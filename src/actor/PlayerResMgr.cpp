#include "actor/PlayerResMgr.h"

#include "platform/engine/Engine.h"

void PlayerResMgr::Init() {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng || eng->FindObjectOfType<PlayerResMgr>()) return;
  engine::GameObject* go = eng->CreateGameObject("PlayerResMgr");
  eng->DontDestroyOnLoad(go);
  go->AddComponent<PlayerResMgr>();
}
