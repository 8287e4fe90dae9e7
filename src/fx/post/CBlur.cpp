/*
 * Turns a play request into a strength that changes over time and writes it, with the centre, into
 * the quad's CRendererB. Plays go through _Play, which needs the renderer found by Initialize and
 * the manager's consent before it stores anything; Update then recomputes the strength until Curve
 * falls below 0.
 */
#include "fx/post/CBlur.h"

#include "fx/CEffectManager.h"
#include "fx/FxMainCamera.h"
#include "fx/post/CPostProcess.h"
#include "fx/post/CRendererB.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

// With fIn 0.5 and fOut 1, t 0.25 gives 0.5, t 1 gives 1 - 0.5 / 1 = 0.5, and t 1.6 gives -0.1,
// which ends the blur.
float CBlur::Curve(float t, float fIn, float fOut) {
  if (fIn > 0 && t <= fIn) return t / fIn;
  // Past the ramp (or no ramp at all): fall back over the out-time.
  if (fOut > 0) return 1 - (t - fIn) / fOut;
  return t > fIn ? -1.0f : 1.0f;
}

void CBlur::Start() {
  // CPostProcess sets m_PostProcess before its own Initialize call, so this set-up, which would
  // put the mode back to BM_NONE, is left to a blur without an owner.
  if (!m_PostProcess) Initialize();
}

bool CBlur::Initialize() {
  m_eBlurMode = BM_NONE;
  if (!CPostProcess::FindScreenParts(*this, m_ObjCamera, m_ObjRenderer)) return false;
  m_Renderer = m_ObjRenderer.Get()->GetComponent<CRendererB>();
  return true;
}

bool CBlur::_Play(BLURMODE mode, float fRange, float fIn, float fOut) {
  CEffectManager* m = CEffectManager::Cur();
  // Not set up: no quad would ever end the blur, and the scene would stay off screen.
  if (!m_Renderer || !m || !m->EnableEffectModule(EMS_POST_BLUR)) return false;
  m_eBlurMode = mode;
  m_fBlurRange = fRange;
  m_fTimeLengthIn = fIn;
  m_fTimeLengthOut = fOut;
  m_fTimeStart = static_cast<float>(engine().time().fixedTime);
  return true;
}

void CBlur::PlayRadialIn(float x, float y, float fRange, float fIn, float fOut) {
  if (!_Play(BM_RADIAL_IN, fRange, fIn, fOut)) return;
  // Drops an earlier target, or Update would overwrite the fixed centre with that object's
  // position.
  m_BindObject.Reset();
  m_vScreenPos = {x, y};
  if (CRendererB* r = m_Renderer.Get()) r->m_Parameter.x = x, r->m_Parameter.y = y;
}

void CBlur::PlayRadialIn(engine::GameObject* follow, float fRange, float fIn, float fOut) {
  if (!_Play(BM_RADIAL_IN, fRange, fIn, fOut)) return;
  m_BindObject = follow;
  if (CRendererB* r = m_Renderer.Get()) r->m_Parameter.x = 0, r->m_Parameter.y = 0;
}

void CBlur::PlayRadialOut(float x, float y, float fRange, float fIn, float fOut) {
  if (!_Play(BM_RADIAL_OUT, fRange, fIn, fOut)) return;
  m_BindObject.Reset();
  m_vScreenPos = {x, y};
  if (CRendererB* r = m_Renderer.Get()) r->m_Parameter.x = x, r->m_Parameter.y = y;
}

void CBlur::PlayRadialOut(engine::GameObject* follow, float fRange, float fIn, float fOut) {
  if (!_Play(BM_RADIAL_OUT, fRange, fIn, fOut)) return;
  m_BindObject = follow;
  if (CRendererB* r = m_Renderer.Get()) r->m_Parameter.x = 0, r->m_Parameter.y = 0;
}

// A target left from a radial blur can stay, since Update follows only in the radial modes.
void CBlur::PlayHorizontal(float fRange, float fIn, float fOut) { _Play(BM_HORIZONTAL, fRange, fIn, fOut); }

void CBlur::Stop() {
  m_BindObject.Reset();
  m_eBlurMode = BM_NONE;
  if (CEffectManager* m = CEffectManager::Cur()) m->UnableEffectModule(EMS_POST_BLUR);
}

void CBlur::ValidComponent() {
  gameObject()->SetActive(true);
  if (CRendererB* r = m_Renderer.Get()) r->Initialize(m_eBlurMode);
}

void CBlur::InvalidComponent() { gameObject()->SetActive(false); }

void CBlur::Update() {
  const float t = static_cast<float>(engine().time().fixedTime) - m_fTimeStart;
  const float a = Curve(t, m_fTimeLengthIn, m_fTimeLengthOut);
  if (a < 0) {
    // The owner's StopAll comes back to Stop through StopBlur and ends the grayscale too.
    if (CPostProcess* pp = m_PostProcess.Get()) pp->StopAll();
    else Stop();
    return;
  }
  CRendererB* r = m_Renderer.Get();
  if (!r) return;
  r->m_Parameter.z = a * m_fBlurRange;
  engine::GameObject* follow = m_BindObject.Get();
  if ((m_eBlurMode == BM_RADIAL_IN || m_eBlurMode == BM_RADIAL_OUT) && follow)
    if (engine::Camera* cam = FxMainCamera()) {
      const engine::Vector3 px = cam->WorldToScreenPoint(follow->transform()->position());
      // Pixels become a share of the screen, the unit of the fixed centres: 960 of 1920 gives 0.5.
      r->m_Parameter.x = px.x / static_cast<float>(engine().app().screenWidth);
      r->m_Parameter.y = px.y / static_cast<float>(engine().app().screenHeight);
    }
}

void CBlur::OnDestroy() {
  Stop();
  m_ObjCamera.Reset();
  m_ObjRenderer.Reset();
  m_Renderer.Reset();
  m_PostProcess.Reset();
}
