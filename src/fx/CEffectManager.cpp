/*
 * Passes play and stop calls on to the effect objects held by CPostProcess, and routes the scene
 * camera to suit the effects that are on. Enabling or disabling a module only changes its bits and
 * raises m_bIsNeedAdjust. The camera itself is switched later in Adjust, which CEffectPrepare
 * calls from the scene camera's pre-render hook.
 */
#include "fx/CEffectManager.h"

#include "core/LogMgr.h"
#include "core/ProjectLayers.h"
#include "fx/FxMainCamera.h"
#include "fx/post/CBlur.h"
#include "fx/post/CGrayscale.h"
#include "fx/post/CPostProcess.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"

namespace {
// Without a manager this answers true, so the play calls guarded by it do nothing.
bool BlurRunning() {
  CEffectManager* m = CEffectManager::Cur();
  return !m || m->IsEnableEffectModule(EMS_POST_BLUR);
}
CBlur* Blur() {
  CPostProcess* pp = CEffectManager::Cur() ? CPostProcess::Instance() : nullptr;
  return pp ? pp->m_Blur.Get() : nullptr;
}
// Turns a world point into fractions of the screen size: pixel 640 on a screen 1280 wide gives x =
// 0.5. Without a main camera it returns false and leaves x and y untouched.
bool ToScreen(engine::Vector3 world, float& x, float& y) {
  engine::Camera* cam = FxMainCamera();
  if (!cam) return false;
  const engine::Vector3 px = cam->WorldToScreenPoint(world);
  const auto& app = cam->engine().app();
  x = px.x / static_cast<float>(app.screenWidth);
  y = px.y / static_cast<float>(app.screenHeight);
  return true;
}
}  // namespace

bool CEffectManager::Initialize() {
  // A repeated call keeps the existing manager, so there is no second instance.
  if (sInstance) return true;
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return false;
  auto tpl = eng->resources().LoadTemplate("Prefab/EffectManager");
  if (!tpl) return false;
  engine::GameObject* go = eng->Instantiate(tpl);
  if (!go) return false;
  eng->DontDestroyOnLoad(go);
  go->SetName("EffectManager");
  sInstance = go->GetComponent<CEffectManager>();
  return static_cast<bool>(sInstance);
}

void CEffectManager::OnDestroy() {
  if (sInstance == this) sInstance.Reset();
}

void CEffectManager::PlayPostBlurRadialIn(engine::Vector3 world, float fRange, float fIn, float fOut) {
  float x = 0, y = 0;
  // Testing for a running blur here spares the projection; the x, y form tests it again for its
  // direct callers.
  if (!BlurRunning() && ToScreen(world, x, y)) PlayPostBlurRadialIn(x, y, fRange, fIn, fOut);
}
void CEffectManager::PlayPostBlurRadialIn(float x, float y, float fRange, float fIn, float fOut) {
  if (CBlur* b = BlurRunning() ? nullptr : Blur()) b->PlayRadialIn(x, y, fRange, fIn, fOut);
}
void CEffectManager::PlayPostBlurRadialIn(engine::GameObject* follow, float fRange, float fIn, float fOut) {
  if (CBlur* b = Blur()) b->PlayRadialIn(follow, fRange, fIn, fOut);
}
void CEffectManager::PlayPostBlurRadialOut(engine::Vector3 world, float fRange, float fIn, float fOut) {
  float x = 0, y = 0;
  if (!BlurRunning() && ToScreen(world, x, y)) PlayPostBlurRadialOut(x, y, fRange, fIn, fOut);
}
void CEffectManager::PlayPostBlurRadialOut(float x, float y, float fRange, float fIn, float fOut) {
  if (CBlur* b = BlurRunning() ? nullptr : Blur()) b->PlayRadialOut(x, y, fRange, fIn, fOut);
}
void CEffectManager::PlayPostBlurRadialOut(engine::GameObject* follow, float fRange, float fIn, float fOut) {
  if (CBlur* b = Blur()) b->PlayRadialOut(follow, fRange, fIn, fOut);
}
void CEffectManager::PlayPostBlurHorizontal(float fRange, float fIn, float fOut) {
  if (CBlur* b = BlurRunning() ? nullptr : Blur()) b->PlayHorizontal(fRange, fIn, fOut);
}
void CEffectManager::PlayPostGrayscale(float fFactor, float fTime, bool bSmooth) {
  CPostProcess* pp = Cur() ? CPostProcess::Instance() : nullptr;
  if (CGrayscale* g = pp ? pp->m_Grayscale.Get() : nullptr) g->Play(fFactor, fTime, bSmooth);
}
void CEffectManager::StopPostBlur() {
  if (CBlur* b = Blur()) b->Stop();
}
void CEffectManager::StopPostGrayscale() {
  CPostProcess* pp = Cur() ? CPostProcess::Instance() : nullptr;
  if (CGrayscale* g = pp ? pp->m_Grayscale.Get() : nullptr) g->Stop();
}
void CEffectManager::StopAll() {
  if (CPostProcess* pp = Cur() ? CPostProcess::Instance() : nullptr) pp->StopAll();
}

// Collects depth first: the object's own renderers, then those of each child's subtree in child
// order. A null object gives an empty list.
std::vector<engine::Renderer*> CEffectManager::FindRenderer(engine::GameObject* go) {
  std::vector<engine::Renderer*> out;
  if (!go) return out;
  for (engine::Renderer* r : go->GetComponents<engine::Renderer>()) out.push_back(r);
  for (engine::Transform* c : go->transform()->Children())
    for (engine::Renderer* r : FindRenderer(c->gameObject())) out.push_back(r);
  return out;
}

// Same walk as FindRenderer, but it takes at most one animator from each object.
std::vector<engine::Animator*> CEffectManager::FindAnimator(engine::GameObject* go) {
  std::vector<engine::Animator*> out;
  if (!go) return out;
  if (engine::Animator* a = go->GetComponent<engine::Animator>()) out.push_back(a);
  for (engine::Transform* c : go->transform()->Children())
    for (engine::Animator* a : FindAnimator(c->gameObject())) out.push_back(a);
  return out;
}

// Has three outcomes: null without a main camera, the main camera itself when it has no
// "SceneCamera" child, and otherwise the camera found under that child, which is null if there is
// none.
engine::Camera* CEffectManager::_SceneCamera() {
  engine::Camera* main = FxMainCamera();
  if (!main) return nullptr;
  engine::Transform* sc = main->transform()->Find("SceneCamera");
  // A main camera without the scene camera child draws the scene itself.
  if (!sc) return main;
  return sc->gameObject()->GetComponentInChildren<engine::Camera>(true);
}

bool CEffectManager::EnableEffectModule(int bits) {
  engine::Camera* main = FxMainCamera();
  if (!main) return false;
  // The hook is added once per camera. A camera that came with a new scene has none yet, so each
  // enabling checks again.
  if (engine::Camera* scene = _SceneCamera())
    if (!scene->GetComponent<CEffectPrepare>()) scene->gameObject()->AddComponent<CEffectPrepare>();
  m_iModuleState |= bits;
  m_bIsNeedAdjust = true;
  return true;
}

void CEffectManager::UnableEffectModule(int bits) {
  // Only the given bits are cleared: state 3 without blur is 3 & ~1 = 2, and grayscale stays on.
  m_iModuleState &= ~bits;
  m_bIsNeedAdjust = true;
}

const std::shared_ptr<engine::RenderTexture>& CEffectManager::BackBuffer() {
  if (!m_BackBuffer) {
    const auto& app = engine().app();
    m_BackBuffer = engine::RenderTexture::Create(app.screenWidth, app.screenHeight, 16);
    m_BackBuffer->filterMode = engine::FilterMode::Point;
    m_BackBuffer->name = "BackBufferMain";
  }
  return m_BackBuffer;
}

void CEffectManager::CheckEnvironment() {
  // Clears the one layer bit and leaves the rest of the mask as it was.
  if (engine::Camera* main = FxMainCamera()) main->cullingMask &= ~(1 << ProjectLayers::kPostProcess);
}

void CEffectManager::Adjust() {
  // The hook calls this at each render of the camera, so an unchanged state must cost next to
  // nothing.
  if (!m_bIsNeedAdjust) return;
  m_bIsNeedAdjust = false;
  CPostProcess* pp = CPostProcess::Instance();
  engine::Camera* scene = _SceneCamera();
  // One effect is applied at a time and blur goes first: with state 3 only the blur branch runs.
  // Once the blur bit is cleared the flag is up again, and the next pass takes the grayscale
  // branch.
  if (m_iModuleState == EMS_NONE) {
    if (scene) scene->targetTexture = nullptr;
    if (pp) pp->InvalidAllComponent();
  } else if (IsEnableEffectModule(EMS_POST_BLUR)) {
    if (scene) scene->targetTexture = BackBuffer();
    if (pp) pp->BlurValidComponent();
  } else if (IsEnableEffectModule(EMS_POST_GRAYSCALE)) {
    if (scene) scene->targetTexture = BackBuffer();
    if (pp) pp->GrayscaleValidComponent();
  }
}

// Needs a camera on its own object, which is why EnableEffectModule adds it to the scene camera's
// object.
void CEffectPrepare::Awake() {
  engine::Camera* cam = GetComponent<engine::Camera>();
  if (!cam) return;
  mCam = cam;
  // The callback holds a handle instead of the bare pointer, so a call after this component is
  // gone finds it empty and does nothing.
  engine::Handle<CEffectPrepare> self(this);
  mHook = cam->AddPreRender([self] {
    if (self && self->isActiveAndEnabled())
      if (CEffectManager* m = CEffectManager::Cur()) m->Adjust();
  });
}

void CEffectPrepare::OnDestroy() {
  // The camera may be destroyed before this component; then there is no hook left to remove.
  if (engine::Camera* cam = mCam.Get()) cam->RemovePreRender(mHook);
}
