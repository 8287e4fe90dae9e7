/*
 * Gives the post-effect quads their materials and copies the parameters set by CBlur and
 * CGrayscale into them. Initialize chooses the material and names the back buffer as its texture,
 * LateUpdate passes on the frame's values, and OnDisable drops the texture name, so each switch-on
 * needs Initialize again.
 */
#include "fx/post/CRendererB.h"

#include "fx/CEffectManager.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/RenderTexture.h"

namespace {
// Indexed by BLURMODE, so the order must match BM_RADIAL_IN, BM_RADIAL_OUT, BM_HORIZONTAL.
constexpr const char* kBlurShaders[CBlur::BM_NUM] = {"Effect/Post/Blur Radial In", "Effect/Post/Blur Radial Out",
                                                     "Effect/Post/Blur Horizontal"};

std::string BackBufferName() {
  CEffectManager* m = CEffectManager::Cur();
  return m ? m->BackBuffer()->name : std::string();
}
}  // namespace

void CRendererB::Initialize(CBlur::BLURMODE mode) {
  if (!m_aMaterials) m_aMaterials = std::make_unique<std::array<std::shared_ptr<engine::Material>, CBlur::BM_NUM>>();
  if (mode < 0 || mode >= CBlur::BM_NUM) return;  // no blur: nothing to draw with
  auto& mat = (*m_aMaterials)[mode];
  if (!mat) mat = engine::Material::FromShader(kBlurShaders[mode]);
  if (engine::Renderer* r = GetComponent<engine::Renderer>()) r->SetSharedMaterials({mat});
  mat->mainTexture = BackBufferName();
  m_eBlurMode = mode;
  _Apply();  // the new material draws this frame already
}

void CRendererB::LateUpdate() { _Apply(); }

void CRendererB::_Apply() {
  if (!m_aMaterials || m_eBlurMode < 0 || m_eBlurMode >= CBlur::BM_NUM) return;
  engine::Material* mat = (*m_aMaterials)[m_eBlurMode].get();
  if (!mat) return;
  // The horizontal shader takes just the strength in z; the radial ones also need the centre in x
  // and y.
  if (m_eBlurMode == CBlur::BM_HORIZONTAL) mat->SetFloat("g_fParameter", m_Parameter.z);
  else mat->SetVector("g_f4Parameter", m_Parameter);
}

void CRendererB::OnDisable() {
  if (m_aMaterials && m_eBlurMode >= 0 && m_eBlurMode < CBlur::BM_NUM)
    if (auto& mat = (*m_aMaterials)[m_eBlurMode]) mat->mainTexture.clear();
  // With no mode, _Apply does nothing until the next Initialize; the materials are kept for it.
  m_eBlurMode = CBlur::BM_NONE;
}

void CRendererG::Initialize() {
  m_Material = engine::Material::FromShader("Effect/Post/Grayscale");
  if (engine::Renderer* r = GetComponent<engine::Renderer>()) r->SetSharedMaterials({m_Material});
  m_Material->mainTexture = BackBufferName();
  // Set at once so that drawing need not wait for the next LateUpdate.
  m_Material->SetFloat("g_fParameter", m_Parameter);
}

void CRendererG::LateUpdate() {
  if (m_Material) m_Material->SetFloat("g_fParameter", m_Parameter);
}

void CRendererG::OnDisable() {
  if (m_Material) m_Material->mainTexture.clear();
}
