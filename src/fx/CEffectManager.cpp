#include "fx/CEffectManager.h"

#include "platform/engine/Engine.h"

bool CEffectManager::Initialize() {
  if (sInstance) return true;
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return false;
  auto tpl = eng->resources().LoadTemplate("Prefab/EffectManager");
  if (!tpl) return false;
  engine::GameObject* go = eng->Instantiate(tpl);
  if (!go) return false;
  eng->DontDestroyOnLoad(go);
  go->SetName("EffectManager");
  sInstance = go->GetComponent<CEffectManager>();
  return static_cast<bool>(sInstance);
}
