#pragma once
// Sets or fades the "_Power" of a scene renderer whose material uses the shader
// "Scene/Alpha Light". A fade runs on the component's own fixed-step clock while the component
// is enabled and disables it when done; the power stays at the target. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/FixedStepClock.h"

namespace engine {
class Material;
}
class GameScene;

class SceneLight : public engine::Component {
 public:
  enum class STATUS : int { S_STOP = 0, S_ADD = 1, S_SUB = 2 };
  static constexpr const char* kShaderName = "Scene/Alpha Light";
  static constexpr const char* kPowerProp = "_Power";

  void ChangePower(float fPower, float fTimeLength);
  // The scene-wide change the scene's script interface makes: every light renderer under the
  // model's child "model" gets its SceneLight (added, or enabled again) and the change.
  static void ChangeSceneLightPower(GameScene* gs, float fPower, float fTimeLength);
  void Update() override;

  float m_fPowerTarget = 0;
  float m_fTimeLength = 0;
  float m_fPowerStart = 0;
  float m_fTimeStart = 0;
  STATUS m_eStatus = STATUS::S_STOP;

 private:
  engine::Material* _Material();
  engine::FixedStepClock mClock{0.02f};
  double mFixedTime = 0;
};
