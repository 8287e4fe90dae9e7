/*
 * Moves a grayscale factor toward a target and leaves it in CRendererG, whose LateUpdate passes it
 * to the material. Play sets target and pace, Update does the moving, and Stop puts target, pace
 * and factor back to their idle values.
 */
#include "fx/post/CGrayscale.h"

#include "fx/CEffectManager.h"
#include "fx/post/CPostProcess.h"
#include "fx/post/CRendererB.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SmoothDamp.h"
#include "platform/engine/Transform.h"

void CGrayscale::Start() {
  // Skipped when the owner has set it up already, since Initialize would wipe the target of a Play
  // made meanwhile.
  if (!m_Renderer) Initialize();
}

bool CGrayscale::Initialize() {
  if (!CPostProcess::FindScreenParts(*this, m_ObjCamera, m_ObjRenderer)) return false;
  m_Renderer = m_ObjRenderer.Get()->GetComponent<CRendererG>();
  m_fPerTarget = 0;
  m_bSmooth = true;
  m_fSmoothLag = 0.5f;
  return true;
}

void CGrayscale::Play(float fFactor, float fTime, bool bSmooth) {
  CEffectManager* m = CEffectManager::Cur();
  if (!m_Renderer || !m || !m->EnableEffectModule(EMS_POST_GRAYSCALE)) return;
  m_fPerTarget = fFactor;
  m_fSmoothLag = fTime;
  m_bSmooth = bSmooth;
}

void CGrayscale::Stop() {
  if (CEffectManager* m = CEffectManager::Cur()) m->UnableEffectModule(EMS_POST_GRAYSCALE);
  m_bSmooth = true;
  m_fPerTarget = 0;
  // Zeroed directly, not faded, so the next Play starts from 0.
  if (CRendererG* r = m_Renderer.Get()) r->m_Parameter = 0;
  m_fSmoothLag = 0.5f;
}

void CGrayscale::ValidComponent() {
  gameObject()->SetActive(true);
  if (CRendererG* r = m_Renderer.Get()) r->Initialize();
}

void CGrayscale::InvalidComponent() { gameObject()->SetActive(false); }

void CGrayscale::Update() {
  CRendererG* r = m_Renderer.Get();
  if (!r) return;
  // The current factor is the starting point, so a new target in mid-fade continues from there;
  // infinity means no speed limit.
  r->m_Parameter = m_bSmooth ? engine::SmoothDamp(r->m_Parameter, m_fPerTarget, m_fVelocity, m_fSmoothLag,
                                                  std::numeric_limits<float>::infinity(), engine().time().deltaTime)
                             : m_fPerTarget;
}

void CGrayscale::OnDestroy() {
  Stop();
  m_ObjCamera.Reset();
  m_ObjRenderer.Reset();
  m_Renderer.Reset();
}
