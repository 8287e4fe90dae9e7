#pragma once
// The owner of the two screen effects below the post-effect object: finds the blur and the
// grayscale among its descendants at start, sets them up and switches them on and off for
// CEffectManager. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class CBlur;
class CGrayscale;
namespace engine {
class GameObject;
}

class CPostProcess : public engine::Component {
 public:
  engine::Handle<CBlur> m_Blur;
  engine::Handle<CGrayscale> m_Grayscale;

  static CPostProcess* Instance() { return sInstance.Get(); }

  void PlayBlurRadialIn(float x, float y, float fRange, float fIn, float fOut);
  void PlayBlurRadialIn(engine::GameObject* follow, float fRange, float fIn, float fOut);
  void PlayBlurRadialOut(float x, float y, float fRange, float fIn, float fOut);
  void PlayBlurRadialOut(engine::GameObject* follow, float fRange, float fIn, float fOut);
  void PlayBlurHorizontal(float fRange, float fIn, float fOut);
  void PlayGrayscale(float fFactor, float fTime, bool bSmooth);
  void StopBlur();
  void StopGrayscale();
  // The blur, then the grayscale.
  void StopAll();
  void InvalidAllComponent();
  void BlurValidComponent();
  void GrayscaleValidComponent();

  // The set-up both effects share: their "Camera" child with a camera below it and their
  // "Renderer" quad, fitted to the screen. A missing part is logged and switches the effect off.
  static bool FindScreenParts(engine::Component& effect, engine::Handle<engine::GameObject>& camera,
                              engine::Handle<engine::GameObject>& quad);

 protected:
  void Awake() override { sInstance = this; }
  void Start() override;

 private:
  static inline engine::Handle<CPostProcess> sInstance;
};
