/*
 * Gives each started machine a scene object with a component that holds it, and keeps a handle to
 * that component in lstRun. Steps and scene events walk the list and skip handles that have gone
 * empty. Entries stay listed until ReleaseAll.
 */
#include "scene/SceneActionMachineRun.h"

#include <exception>

#include "core/LogMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "scene/ConfANMgr.h"
#include "scene/GameScene.h"

void SceneActionMachineRun::ReleaseAll() {
  for (auto& c : lstRun) {
    if (!c) continue;
    if (c->mMachine) c->mMachine->Release();
    if (engine::Engine* eng = engine::Engine::Current()) eng->Destroy(c->gameObject());
  }
  lstRun.clear();
}

void SceneActionMachineRun::DoUpdate(float t) {
  // By index: a machine may start another during its step.
  for (size_t i = 0; i < lstRun.size(); ++i)
    if (lstRun[i] && lstRun[i]->mMachine) lstRun[i]->mMachine->DoUpdate(t);
}

void SceneActionMachineRun::StartMachine(const std::string& name, const Params* fps, GameScene* scene) {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  std::shared_ptr<const ActionNode::MachineConfig> conf;
  try {
    // Fetched before any object is created, so a failed lookup leaves nothing behind in the scene.
    conf = ActionNode::ConfANMgr::Instance().GetConfig(name);
  } catch (const std::exception& e) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "StartMachine " + name + ":" + e.what());
    return;
  }
  if (!conf) return;
  engine::Transform* parent = scene && scene->goActionNodeRoot ? scene->goActionNodeRoot->transform() : nullptr;
  engine::GameObject* go = eng->CreateGameObject(name, parent);
  auto* comp = go->AddComponent<ActionNode::ActionMachineComponent>();
  comp->mMachine = std::make_unique<ActionNode::ActionMachine>();
  // Configuration and variables go in before DoStart, so the start can already read them.
  comp->mMachine->SetConfig(conf);
  if (fps)
    for (const auto& [k, v] : *fps) comp->mMachine->mVarTable.Set(k, v);
  comp->mMachine->DoStart();
  lstRun.emplace_back(comp);
}

void SceneActionMachineRun::OnSceneEventTriggered(int32_t ev, int32_t param) {
  // The size is read again on each pass, so a machine started by this event also receives it.
  for (size_t i = 0; i < lstRun.size(); ++i)
    if (lstRun[i] && lstRun[i]->mMachine) lstRun[i]->mMachine->OnSceneEvent(ev, param);
}

void SceneActionMachineRun::StartSceneMachine(const std::string& kind, GameScene* scene) {
  if (!scene) return;
  // Kind "Battle" and scene index 12 start the machine "Battle12". Init must have set mMode by
  // now, since it goes in as "self".
  Params fps{{"self", ActionNode::MachineValue(ActionNode::MachineObject{kind, mMode, nullptr})}};
  StartMachine(kind + std::to_string(scene->mSceneConf.idx()), &fps, scene);
}
