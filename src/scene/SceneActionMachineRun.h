#pragma once
// The node-graph machines a game mode runs: each started by name on its own scene object
// under the current scene's "ActionNodes" root, stepped and told every scene event by the
// mode, released with it. An unknown or malformed machine starts nothing (logged). Owned by
// its mode; main thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "scene/ActionMachineComponent.h"
#include "scene/MachineValue.h"
#include "platform/engine/Object.h"

class GameMode;
class GameScene;

class SceneActionMachineRun {
 public:
  // Start parameters, copied in order into the machine's variables.
  using Params = std::vector<std::pair<std::string, ActionNode::MachineValue>>;

  SceneActionMachineRun() = default;
  ~SceneActionMachineRun() { ReleaseAll(); }
  SceneActionMachineRun(const SceneActionMachineRun&) = delete;
  SceneActionMachineRun& operator=(const SceneActionMachineRun&) = delete;

  void Init(GameMode* owner) {
    mMode = owner;
    ReleaseAll();
  }
  void ReleaseAll();
  void DoUpdate(float t);
  // The machine goes under `scene`'s action-node root (none: a root-level object).
  void StartMachine(const std::string& name, const Params* fps, GameScene* scene);
  void OnSceneEventTriggered(int32_t ev, int32_t param);
  // The machine a mode runs for its scene: `kind` ("Battle", "Lobby") followed by the scene
  // index, with the one parameter "self" = the owning mode; a scene without one runs none.
  void StartSceneMachine(const std::string& kind, GameScene* scene);

  std::vector<engine::Handle<ActionNode::ActionMachineComponent>> lstRun;
  GameMode* mMode = nullptr;
};
