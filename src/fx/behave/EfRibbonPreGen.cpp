/*
 * Rebuilds a strip mesh from the recorded edges at each update. Awake makes the mesh,
 * RestartRibbon sizes the arrays and marks the ribbon valid, and UpdateRibbon advances the time
 * and calls RefreshMesh. That order is required: without a mesh filter or a restart, updates do
 * nothing. The vertex arrays keep their full size, and the index array decides how much of them is
 * drawn.
 */
#include "fx/behave/EfRibbonPreGen.h"

#include <algorithm>
#include <cmath>

#include "fx/EfCurveField.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"

void EfRibbonPreGen::RegisterFields(engine::ComponentTypeBuilder<EfRibbonPreGen>& b) {
  b.Field("arPosA", &EfRibbonPreGen::arPosA)
      .Field("arPosB", &EfRibbonPreGen::arPosB)
      .Field("DurationSec", &EfRibbonPreGen::DurationSec)
      .Field("GenerationSegPerFrame", &EfRibbonPreGen::GenerationSegPerFrame)
      .Field("AnimFPS", &EfRibbonPreGen::AnimFPS)
      .Field("MaxLengthSec", &EfRibbonPreGen::MaxLengthSec)
      .FieldWith("cvLengthByTime", [](EfRibbonPreGen& r, const nlohmann::json& j) { r.cvLengthByTime = efcurve::Read(j); })
      .FieldWith("cvAlphaByTime", [](EfRibbonPreGen& r, const nlohmann::json& j) { r.cvAlphaByTime = efcurve::Read(j); });
}

void EfRibbonPreGen::Awake() {
  meshf = GetComponent<engine::MeshFilter>();
  if (!meshf) return;
  mMesh = std::make_shared<engine::Mesh>();
  mMesh->MarkDynamic();
  mMesh->hideFlags = engine::HideFlags::DontSave;
  meshf->mesh = mMesh;
}

void EfRibbonPreGen::RestartRibbon() {
  // Stays false when Awake found no mesh filter, which turns the later calls into no-ops.
  if (meshf && mMesh) bValidRibbon = true;
  fTimeFromStart = 0;
  const size_t n = static_cast<size_t>(Samples());
  arVtxPos.assign(2 * n, engine::Vector3());
  arUV.assign(2 * n, engine::Vector2());
  arVtxColor.assign(2 * n, engine::Color{});
  // n samples make n - 1 quads of 6 indexes each; the test keeps n = 0 from wrapping below zero.
  arIdx.assign(n > 0 ? 6 * n - 6 : 0, 0);
  if (auto* r = GetComponent<engine::Renderer>())
    if (auto m = r->material()) mOriTintColor = m->GetColor("_TintColor");
}

void EfRibbonPreGen::UpdateRibbon(float fDeltaTime) {
  if (!bValidRibbon) return;
  fTimeFromStart += fDeltaTime;
  RefreshMesh();
}

void EfRibbonPreGen::RefreshMesh() {
  if (!bValidRibbon || !mMesh) return;
  // Cleared before the checks, so each early return below leaves an empty mesh rather than the
  // last trail.
  mMesh->Clear();
  if (fTimeFromStart > DurationSec) return;
  const int N = Samples();
  // The arrays are sized by the last restart; samples changed since then are not drawn.
  if (N < 1 || arVtxPos.size() != 2 * size_t(N)) return;
  // A duration of 0 puts the head on the last sample instead of dividing by zero.
  const float u = DurationSec > 0 ? fTimeFromStart / DurationSec : 1.0f;
  const float l = cvLengthByTime.length() > 0 ? std::min(0.999f, cvLengthByTime.Evaluate(u)) : 1.0f;
  const float a = cvAlphaByTime.length() > 0 ? std::min(1.0f, cvAlphaByTime.Evaluate(u)) : 1.0f;
  const int head = std::clamp(engine::Mathf::RoundToInt(u * float(N - 1)), 0, N - 1);
  // Content values far out of range still give a trail within the samples.
  const int span = std::clamp(engine::Mathf::RoundToInt(l * MaxLengthSec * AnimFPS * GenerationSegPerFrame), 0, N);
  const int tail = std::max(head - span, 0);
  // The length factor counts a second time here. With 31 samples, u = 0.5, l = 0.5 and the default
  // rates, head is 15, span 15 and tail 0, so count is ceil(7.5) = 8: 9 rows and 8 quads.
  const int count = std::clamp(engine::Mathf::ToIntSaturated(std::ceil(l * float(head - tail))), 0, head);
  for (int i = 0; i <= count; ++i) {
    // A one-sample trail has no length to spread u over: it sits at the head, u = 0.
    const float fu = count > 0 ? float(i) / float(count) : 0.0f;
    arVtxPos[size_t(2 * i)] = arPosA[size_t(head - i)];
    arVtxPos[size_t(2 * i + 1)] = arPosB[size_t(head - i)];
    arUV[size_t(2 * i)] = engine::Vector2(fu, 0);
    arUV[size_t(2 * i + 1)] = engine::Vector2(fu, 1);
  }
  // Quads past count become triangles of vertex 0 alone, which have no area, so old vertices left
  // in the arrays are not drawn.
  std::fill(arIdx.begin(), arIdx.end(), 0);
  for (int k = 0; k < count; ++k) {
    int* t = &arIdx[size_t(6 * k)];
    // Row k holds vertices 2k on edge A and 2k + 1 on edge B; the two triangles join it to row k +
    // 1.
    t[0] = 2 * k, t[1] = 2 * k + 1, t[2] = 2 * k + 2;
    t[3] = 2 * k + 2, t[4] = 2 * k + 1, t[5] = 2 * k + 3;
  }
  mMesh->SetVertices(arVtxPos);
  mMesh->SetUVs(arUV);
  mMesh->SetTriangles(arIdx);
  mMesh->SetColors(arVtxColor);
  if (auto* r = GetComponent<engine::Renderer>())
    if (auto m = r->material()) m->SetColor("_TintColor", engine::Color{mOriTintColor.r, mOriTintColor.g, mOriTintColor.b, a});
}
