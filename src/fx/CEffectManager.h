#pragma once
// The post-effect manager, carried by the persistent object made from "Prefab/EffectManager".
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class CEffectManager : public engine::Component {
 public:
  // True at once when the manager exists; otherwise instantiates the template (kept across
  // scene loads) and stores its component; false when the template or the component is missing.
  static bool Initialize();
  static CEffectManager* Cur() { return sInstance.Get(); }

  // Screen blur and grayscale running. Stand-in until the post-effects land: nothing starts
  // them yet; StopAll stops the blur, then the grayscale.
  static inline bool bBlurOn = false;
  static inline bool bGrayscaleOn = false;
  static void StopAll() { bBlurOn = false, bGrayscaleOn = false; }

 private:
  static inline engine::Handle<CEffectManager> sInstance;
};
