#pragma once
// The screen grayscale fade: moves its factor to a target, smoothly or at once, and drives
// the quad's CRendererG. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class CRendererG;

class CGrayscale : public engine::Component {
 public:
  bool m_bSmooth = true;
  float m_fPerTarget = 0;
  float m_fVelocity = 0;
  float m_fSmoothLag = 0.5f;
  engine::Handle<engine::GameObject> m_ObjCamera;
  engine::Handle<engine::GameObject> m_ObjRenderer;
  engine::Handle<CRendererG> m_Renderer;

  bool Initialize();
  void Play(float fFactor, float fTime, bool bSmooth);
  void Stop();
  void ValidComponent();
  void InvalidComponent();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};
