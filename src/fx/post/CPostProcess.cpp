#include "fx/post/CPostProcess.h"

#include "fx/post/CBlur.h"
#include "fx/post/CGrayscale.h"
#include "platform/engine/GameObject.h"

void CPostProcess::Start() {
  m_Blur = gameObject()->GetComponentInChildren<CBlur>(true);
  if (CBlur* b = m_Blur.Get()) {
    b->m_PostProcess = this;
    b->Initialize();
  }
  m_Grayscale = gameObject()->GetComponentInChildren<CGrayscale>(true);
  if (CGrayscale* g = m_Grayscale.Get()) g->Initialize();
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
void CPostProcess::StopAll() {
  StopBlur();
  StopGrayscale();
}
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
