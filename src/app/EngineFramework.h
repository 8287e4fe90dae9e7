#pragma once
// The engine component on the persistent object "GameFramework": forwards the engine's
// calls (creation, first frame, each frame, after each frame, pause, scene loads) to
// GameSystem and runs the 3-second heartbeat. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"

class EngineFramework : public engine::Component {
 public:
  static constexpr float kHeartBeatInterval = 3.0f;

  void HeartBeat();
  // A repeating timer on scaled game time: at once, then every 3 s.
  void StartHeartBeat();
  void SceneLoadProc(const engine::Scene& scene, engine::LoadSceneMode mode);
  engine::RoutineHandle StartChildCoroutine(engine::Routine r) { return StartCoroutine(std::move(r)); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  int mSceneLoadedSub = 0;
};
