#pragma once
// The Lua scene logics a game mode runs: each started by name as a Lua object, stepped each
// logic frame, told the scene events it listens to (first matching subscription of each
// logic), and given named calls. A logic whose constructor makes no object is dropped.
// Owned by its mode; main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FunctionParamSet.h"
#include "script/ScriptObject.h"

class GameMode;

class SceneLogicRun {
 public:
  struct SceneLogicEventTrigger {
    int32_t ev = 0;
    int32_t param = 0;
    std::string call;
  };
  class SceneLogicRunNode : public ScriptRun {
   public:
    // Called from the logic's Lua side.
    void ListenSceneEvent(int32_t ev, int32_t param, const std::string& call) { lstTrigger.push_back({ev, param, call}); }
    std::vector<SceneLogicEventTrigger> lstTrigger;
  };

  SceneLogicRun();
  ~SceneLogicRun() { ReleaseAll(); }
  SceneLogicRun(const SceneLogicRun&) = delete;
  SceneLogicRun& operator=(const SceneLogicRun&) = delete;

  void Init(GameMode* owner) {
    mMode = owner;
    ReleaseAll();
  }
  void ReleaseAll();
  void DoUpdate(float t);
  void StartLogic(const std::string& name, const FunctionParamSet& fps);
  void StopLogic(const std::string& name);
  void LogicEvent(const std::string& name, const std::string& ev, const FunctionParamSet& fps);
  void OnSceneEventTriggered(int32_t ev, int32_t param);

  // Shared: a Lua call during a walk may stop the logic being walked.
  std::vector<std::shared_ptr<SceneLogicRunNode>> lstRun;
  GameMode* mMode = nullptr;
};
