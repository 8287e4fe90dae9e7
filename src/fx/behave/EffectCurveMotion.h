#pragma once
// Curve-driven motion of an effect part, on its own running time from its start (never
// reset, so a re-enabled part goes on along its curves): EffectMove offsets the local
// position per axis, EffectRotate adds one angle to the chosen Euler axes, EffectScale sets
// each axis from its curve (an axis without keys keeps its start scale). Main thread only.
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/ComponentRegistry.h"

class EffectMove : public engine::Component {
 public:
  engine::AnimationCurve cvX, cvY, cvZ;
  engine::Vector3 vOri;
  float fCurTime = 0;
  static void RegisterFields(engine::ComponentTypeBuilder<EffectMove>& b);

 protected:
  void Start() override { vOri = transform()->localPosition(); }
  void Update() override;
};

class EffectRotate : public engine::Component {
 public:
  bool bAxisX = false, bAxisY = false, bAxisZ = false;
  engine::Vector3 vOri;
  engine::AnimationCurve cvRotAngle;
  float fCurTime = 0;
  static void RegisterFields(engine::ComponentTypeBuilder<EffectRotate>& b);

 protected:
  void Start() override { vOri = transform()->localEulerAngles(); }
  void Update() override;
};

class EffectScale : public engine::Component {
 public:
  engine::AnimationCurve cvScaleX, cvScaleY, cvScaleZ;
  engine::Vector3 vOri;
  float fCurTime = 0;
  static void RegisterFields(engine::ComponentTypeBuilder<EffectScale>& b);

 protected:
  void Start() override {
    fCurTime = 0;
    vOri = transform()->localScale();
  }
  void Update() override;
};
