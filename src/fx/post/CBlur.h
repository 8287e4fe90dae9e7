#pragma once
// The screen blur: radial toward or away from a point (fixed, or following an object's screen
// position) or horizontal; its strength rises over the in-time and falls over the out-time on
// the engine's fixed-step clock, then it stops every post-effect. Drives the quad's
// CRendererB. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class CPostProcess;
class CRendererB;

class CBlur : public engine::Component {
 public:
  enum BLURMODE { BM_RADIAL_IN = 0, BM_RADIAL_OUT = 1, BM_HORIZONTAL = 2, BM_NUM = 3, BM_NONE = 4 };

  BLURMODE m_eBlurMode = BM_NONE;
  engine::Handle<engine::GameObject> m_BindObject;
  engine::Vector2 m_vScreenPos;
  float m_fBlurRange = 0;
  float m_fTimeLengthIn = 0;
  float m_fTimeLengthOut = 0;
  float m_fTimeStart = 0;
  engine::Handle<engine::GameObject> m_ObjCamera;
  engine::Handle<engine::GameObject> m_ObjRenderer;
  engine::Handle<CRendererB> m_Renderer;
  engine::Handle<CPostProcess> m_PostProcess;

  bool Initialize();
  void PlayRadialIn(float x, float y, float fRange, float fIn, float fOut);
  void PlayRadialIn(engine::GameObject* follow, float fRange, float fIn, float fOut);
  void PlayRadialOut(float x, float y, float fRange, float fIn, float fOut);
  void PlayRadialOut(engine::GameObject* follow, float fRange, float fIn, float fOut);
  void PlayHorizontal(float fRange, float fIn, float fOut);
  void Stop();
  void ValidComponent();
  void InvalidComponent();

  // The strength share at t seconds after the start: rising to 1 over the in-time, falling to
  // 0 over the out-time; below 0 once it has ended. Zero durations end their ramp at once.
  static float Curve(float t, float fIn, float fOut);

 protected:
  // Set up already by its owner, a running blur keeps its mode when first switched on.
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool _Play(BLURMODE mode, float fRange, float fIn, float fOut);
};
