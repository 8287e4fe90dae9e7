#pragma once
// The screen post-effect manager, on the root of the persistent object made once at start-up
// from "Prefab/EffectManager": it keeps which effects are on (blur, grayscale), the one back
// buffer they sample, and switches the scene camera between the screen and that buffer just
// before the camera renders (through CEffectPrepare beside it). The static play and stop
// operations do nothing until Initialize succeeded. Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class RenderTexture;
class Renderer;
}  // namespace engine

enum EFFECT_MODULE_STATE { EMS_NONE = 0, EMS_POST_BLUR = 1, EMS_POST_GRAYSCALE = 2 };

class CEffectManager : public engine::Component {
 public:
  bool m_bIsNeedAdjust = false;
  int m_iModuleState = EMS_NONE;

  // True at once when the manager exists; otherwise instantiates the template (kept across
  // scene loads) and stores its component; false when the template or the component is missing.
  static bool Initialize();
  static CEffectManager* Cur() { return sInstance.Get(); }
  static CEffectManager* Instance() { return Cur(); }

  // Ignored while a blur runs (all but the object form, which restarts the blur).
  static void PlayPostBlurRadialIn(engine::Vector3 world, float fRange, float fIn, float fOut);
  static void PlayPostBlurRadialIn(float x, float y, float fRange, float fIn, float fOut);
  static void PlayPostBlurRadialIn(engine::GameObject* follow, float fRange, float fIn, float fOut);
  static void PlayPostBlurRadialOut(engine::Vector3 world, float fRange, float fIn, float fOut);
  static void PlayPostBlurRadialOut(float x, float y, float fRange, float fIn, float fOut);
  static void PlayPostBlurRadialOut(engine::GameObject* follow, float fRange, float fIn, float fOut);
  // Callers negate the range for a character facing left.
  static void PlayPostBlurHorizontal(float fRange, float fIn, float fOut);
  static void PlayPostGrayscale(float fFactor, float fTime, bool bSmooth);
  static void StopPostBlur();
  static void StopPostGrayscale();
  static void StopAll();
  static std::vector<engine::Renderer*> FindRenderer(engine::GameObject* go);
  static std::vector<engine::Animator*> FindAnimator(engine::GameObject* go);

  // False without a main camera; otherwise hooks the scene camera and turns the bits on.
  bool EnableEffectModule(int bits);
  void UnableEffectModule(int bits);
  bool IsEnableEffectModule(int bits) const { return (m_iModuleState & bits) != 0; }
  // Made on first use at the screen size of that moment; kept for the manager's life.
  const std::shared_ptr<engine::RenderTexture>& BackBuffer();
  // Keeps the main camera from drawing the post-effect quads.
  void CheckEnvironment();
  // Applies a changed module state to the scene camera and the effect objects.
  void Adjust();

 protected:
  void OnDestroy() override;

 private:
  static engine::Camera* _SceneCamera();
  std::shared_ptr<engine::RenderTexture> m_BackBuffer;
  static inline engine::Handle<CEffectManager> sInstance;
};

// Added beside the scene camera: runs the manager's Adjust just before that camera renders.
class CEffectPrepare : public engine::Component {
 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Camera> mCam;
  int mHook = 0;
};
