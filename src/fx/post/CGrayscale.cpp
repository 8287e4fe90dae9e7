#include "fx/post/CGrayscale.h"

#include "core/LogMgr.h"
#include "fx/CEffectManager.h"
#include "fx/post/CRendererB.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SmoothDamp.h"
#include "platform/engine/Transform.h"

namespace {
constexpr uint32_t kGrayErrorBit = 0x8000;
}

void CGrayscale::Start() {
  if (!m_Renderer) Initialize();
}

bool CGrayscale::Initialize() {
  bool ok = true;
  engine::Transform* cam = transform()->Find("Camera");
  if (!cam) {
    LogMgr::LogError(kGrayErrorBit, "Not find Camera Object");
    ok = false;
  } else if (!gameObject()->GetComponentInChildren<engine::Camera>(true)) {
    LogMgr::LogError(kGrayErrorBit, "Not find Post Image Camera");
    ok = false;
  }
  engine::Transform* quad = transform()->Find("Renderer");
  if (ok && !quad) {
    LogMgr::LogError(kGrayErrorBit, "Not find Renderer Object");
    ok = false;
  } else if (ok && !quad->gameObject()->GetComponent<engine::Renderer>()) {
    LogMgr::LogError(kGrayErrorBit, "Not find MeshRenderer Component");
    ok = false;
  }
  if (!ok) {
    gameObject()->SetActive(false);
    return false;
  }
  m_ObjCamera = cam->gameObject();
  m_ObjRenderer = quad->gameObject();
  m_Renderer = quad->gameObject()->GetComponent<CRendererG>();
  const auto& app = engine().app();
  const engine::Vector3 s = quad->localScale();
  quad->SetLocalScale({static_cast<float>(app.screenWidth) / static_cast<float>(app.screenHeight) * 2, 2, s.z});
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
