/*
 * Finds the blur and the grayscale, prepares both and passes requests on to them. Start has to run
 * before a play or stop can have effect, because until then both handles are empty and the calls
 * do nothing; the same holds for an effect that is absent. FindScreenParts is called back by each
 * effect's Initialize to locate its camera and quad.
 */
#include "fx/post/CPostProcess.h"

#include "fx/post/CBlur.h"
#include "fx/post/CGrayscale.h"
#include "core/LogMgr.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"

namespace {
constexpr uint32_t kPostErrorBit = 0x8000;
}  // namespace

// Fills both handles only on success; on failure they keep their old contents and the effect
// object is deactivated.
bool CPostProcess::FindScreenParts(engine::Component& effect, engine::Handle<engine::GameObject>& camera,
                                   engine::Handle<engine::GameObject>& quadObject) {
  bool ok = true;
  engine::Transform* cam = effect.transform()->Find("Camera");
  if (!cam) {
    LogMgr::LogError(kPostErrorBit, "Not find Camera Object");
    ok = false;
  } else if (!effect.gameObject()->GetComponentInChildren<engine::Camera>(true)) {
    LogMgr::LogError(kPostErrorBit, "Not find Post Image Camera");
    ok = false;
  }
  engine::Transform* quad = effect.transform()->Find("Renderer");
  // Checked only while ok holds, so a failed camera step is the one error logged.
  if (ok && !quad) {
    LogMgr::LogError(kPostErrorBit, "Not find Renderer Object");
    ok = false;
  } else if (ok && !quad->gameObject()->GetComponent<engine::Renderer>()) {
    LogMgr::LogError(kPostErrorBit, "Not find MeshRenderer Component");
    ok = false;
  }
  if (!ok) {
    effect.gameObject()->SetActive(false);
    return false;
  }
  camera = cam->gameObject();
  quadObject = quad->gameObject();
  // The quad covers the screen at any aspect ratio.
  const auto& app = effect.engine().app();
  const engine::Vector3 s = quad->localScale();
  // A 1920 by 1080 screen gives a width of 1.78 * 2 = 3.56 at height 2; z keeps its value.
  quad->SetLocalScale({static_cast<float>(app.screenWidth) / static_cast<float>(app.screenHeight) * 2, 2, s.z});
  return true;
}

void CPostProcess::Start() {
  m_Blur = gameObject()->GetComponentInChildren<CBlur>(true);
  if (CBlur* b = m_Blur.Get()) {
    // Marks the blur as owned, so its own Start does not repeat Initialize and reset a running
    // mode.
    b->m_PostProcess = this;
    b->Initialize();
  }
  m_Grayscale = gameObject()->GetComponentInChildren<CGrayscale>(true);
  if (CGrayscale* g = m_Grayscale.Get()) g->Initialize();
  // Switched off last, after the set-up: each effect stays off until its ValidComponent call.
  InvalidAllComponent();
}

void CPostProcess::PlayBlurRadialIn(float x, float y, float fRange, float fIn, float fOut) {
  if (CBlur* b = m_Blur.Get()) b->PlayRadialIn(x, y, fRange, fIn, fOut);
}
void CPostProcess::PlayBlurRadialIn(engine::GameObject* follow, float fRange, float fIn, float fOut) {
  if (CBlur* b = m_Blur.Get()) b->PlayRadialIn(follow, fRange, fIn, fOut);
}
void CPostProcess::PlayBlurRadialOut(float x, float y, float fRange, float fIn, float fOut) {
  if (CBlur* b = m_Blur.Get()) b->PlayRadialOut(x, y, fRange, fIn, fOut);
}
void CPostProcess::PlayBlurRadialOut(engine::GameObject* follow, float fRange, float fIn, float fOut) {
  if (CBlur* b = m_Blur.Get()) b->PlayRadialOut(follow, fRange, fIn, fOut);
}
void CPostProcess::PlayBlurHorizontal(float fRange, float fIn, float fOut) {
  if (CBlur* b = m_Blur.Get()) b->PlayHorizontal(fRange, fIn, fOut);
}
void CPostProcess::PlayGrayscale(float fFactor, float fTime, bool bSmooth) {
  if (CGrayscale* g = m_Grayscale.Get()) g->Play(fFactor, fTime, bSmooth);
}
void CPostProcess::StopBlur() {
  if (CBlur* b = m_Blur.Get()) b->Stop();
}
void CPostProcess::StopGrayscale() {
  if (CGrayscale* g = m_Grayscale.Get()) g->Stop();
}
// Also called by the blur's Update when its time is over, so a running grayscale ends with the
// blur.
void CPostProcess::StopAll() {
  StopBlur();
  StopGrayscale();
}
// Only deactivates the objects; the blur's mode and the grayscale's target remain, unlike with
// StopAll.
void CPostProcess::InvalidAllComponent() {
  if (CBlur* b = m_Blur.Get()) b->InvalidComponent();
  if (CGrayscale* g = m_Grayscale.Get()) g->InvalidComponent();
}
void CPostProcess::BlurValidComponent() {
  if (CBlur* b = m_Blur.Get()) b->ValidComponent();
}
void CPostProcess::GrayscaleValidComponent() {
  if (CGrayscale* g = m_Grayscale.Get()) g->ValidComponent();
}
