#pragma once
// The timing parts of an effect: they animate from the effect's clock instead of the
// engine's (EfObjOnce calls TimeForward each step and TimeAssign(0) at every start).
// EfAnim moves, turns and scales its object along curves; EfTextureFrameAnimation plays a
// texture sheet on its renderer; EffectChildTimeCtrl shows a child inside a time window.
// Main thread only.
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace engine {
class Renderer;
}

class EfSubTimingBase : public engine::Component {
 public:
  float fTime = 0;
  virtual void TimeForward(float /*fDeltaTime*/) {}
  virtual void TimeAssign(float /*fCurTime*/) {}
};

class EfAnim : public EfSubTimingBase {
 public:
  engine::AnimationCurve cvX, cvY, cvZ, cvRX, cvRY, cvRZ, cvScale;
  void TimeForward(float dt) override {
    fTime += dt;
    _Apply();
  }
  void TimeAssign(float t) override {
    fTime = t;
    _Apply();
  }
  static void RegisterFields(engine::ComponentTypeBuilder<EfAnim>& b);

 protected:
  void Start() override { fTime = 0; }
  void OnEnable() override {
    fTime = 0;
    _Apply();
  }

 private:
  void _Apply();
};

class EfTextureFrameAnimation : public EfSubTimingBase {
 public:
  int nTextureSplitX = 1, nTextureSplitY = 1;
  bool bManualCtrl = false;
  float fSecPerFrame = 0.03f;
  float fDelaySec = 0;
  engine::AnimationCurve cvFrameByTime = engine::AnimationCurve::Linear(0, 0, 1, 1);
  bool bLoop = false;
  float nFrameManual = 0;
  engine::Handle<engine::Renderer> mRend;
  float fUpdateTimeScale = 1;

  float UpdateTimeScale() const { return fUpdateTimeScale; }
  void SetUpdateTimeScale(float s) { fUpdateTimeScale = s; }
  void TimeForward(float dt) override {
    if (!bManualCtrl) fTime += dt;
    _UpdateMtrl();
  }
  void TimeAssign(float t) override {
    if (!bManualCtrl) fTime = t;
    _UpdateMtrl();
  }
  static void RegisterFields(engine::ComponentTypeBuilder<EfTextureFrameAnimation>& b);

 protected:
  void Awake() override;

 private:
  void _UpdateMtrl();
  int _nFrameLastUpdate = 0;
};

class EffectChildTimeCtrl : public EfSubTimingBase {
 public:
  engine::Handle<engine::GameObject> goTarget;
  float fEnableTime = 0, fDisableTime = 0;
  void TimeForward(float dt) override {
    fTime += dt;
    _Apply();
  }
  void TimeAssign(float t) override {
    fTime = t;
    _Apply();
  }
  static void RegisterFields(engine::ComponentTypeBuilder<EffectChildTimeCtrl>& b) {
    b.Field("goTarget", &EffectChildTimeCtrl::goTarget)
        .Field("fEnableTime", &EffectChildTimeCtrl::fEnableTime)
        .Field("fDisableTime", &EffectChildTimeCtrl::fDisableTime);
  }

 protected:
  void OnEnable() override { _Apply(); }

 private:
  void _Apply();
};
