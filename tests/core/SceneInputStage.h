#pragma once
// An engine whose frames run the scene input step, as the client's update does, with every
// finger slot ended first: the slots are process-wide and outlive tests.
#include "core/SceneInput.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace inputtest {

constexpr auto Began = engine::TouchPhase::Began;
constexpr auto Moved = engine::TouchPhase::Moved;
constexpr auto Ended = engine::TouchPhase::Ended;

struct InputDriver : engine::Component {
  void Update() override { SceneInput::Instance().OnUpdate(); }
};

inline void StageSceneInput(engine::Engine& eng) {
  eng.CreateGameObject("input")->AddComponent<InputDriver>();
  SceneInput::Instance().RemoveAllListener();
  for (int f = 0; f < SceneInput::PROC_TOUCH_COUNT; ++f) eng.input().InjectTouch(f, {}, engine::TouchPhase::Ended);
  eng.Step(0.02f);
}

}  // namespace inputtest
