/*
 * Splits the work in two: _CreateDataFromMesh runs once per build and stores each triangle as
 * corners about a centre, and UpdateMesh places those corners by the current factors on every
 * call. RebuildMeshData drops the built flag to force the first part again, which a changed
 * mMeshSrc needs.
 */
#include "fx/behave/EfShatter.h"

#include <cmath>

#include "platform/engine/Engine.h"

void EfShatter::RegisterFields(engine::ComponentTypeBuilder<EfShatter>& b) {
  b.FieldWith("mMeshSrc", [](EfShatter& s, const nlohmann::json& j) { s.mMeshSrc = engine::ReadBuiltInMesh(j); })
      .Field("vFacetOffset", &EfShatter::vFacetOffset)
      .Field("vFacetRot", &EfShatter::vFacetRot);
}

void EfShatter::RebuildMeshData() {
  mBuilt = false;
  UpdateMesh();
}

void EfShatter::_CreateDataFromMesh() {
  // Set before the early return, so a missing filter or source is not searched for again each
  // frame, only after RebuildMeshData.
  mBuilt = true;
  arTriangle.clear();
  mMeshf = GetComponent<engine::MeshFilter>();
  if (!mMeshf || !mMeshSrc) return;
  if (!mRenderMesh) {
    mRenderMesh = std::make_shared<engine::Mesh>();
    mRenderMesh->MarkDynamic();
    mRenderMesh->hideFlags = engine::HideFlags::DontSave;
  }
  mMeshf->mesh = mRenderMesh;
  const engine::Mesh& src = *mMeshSrc;
  const int nv = src.vertexCount();
  // Whole triangles whose corners all exist; a damaged source gives fewer triangles.
  const size_t T = src.triangles.size() / 3;
  // Wraps x into the range 0 to 2, also for negative x, since fmod keeps the sign: -0.5 becomes
  // 1.5. Less 1 and times 360, that is a base angle of 180 degrees.
  auto r = [](float x) {
    float m = std::fmod(x, 2.0f);
    return m < 0 ? m + 2.0f : m;
  };
  std::vector<engine::Vector2> uv;
  std::vector<engine::Vector3> normals;
  for (size_t i = 0; i < T; ++i) {
    const int ia = src.triangles[3 * i], ib = src.triangles[3 * i + 1], ic = src.triangles[3 * i + 2];
    if (ia < 0 || ib < 0 || ic < 0 || ia >= nv || ib >= nv || ic >= nv) continue;
    const engine::Vector3 A = src.vertices[size_t(ia)], B = src.vertices[size_t(ib)], C = src.vertices[size_t(ic)];
    ShatterTriangle t;
    // The centre need not be exact, as the corners are stored relative to it. Corners at x = 0, 3,
    // 6 give 2.997; an offset of 1 restores them, and 2 shifts all three by 2.997.
    t.center = (A + B + C) * 0.333f;
    t.p1 = A - t.center;
    t.p2 = B - t.center;
    t.p3 = C - t.center;
    const float fi = static_cast<float>(i);
    t.rot_base = engine::Vector3(r(fi * 0.19f + t.center.x) - 1, r(fi * 0.23f + t.center.y) - 1,
                                 r(fi * 0.29f + t.center.z) - 1) * 360.0f;
    auto nrm = [&](int k) { return size_t(k) < src.normals.size() ? src.normals[size_t(k)] : engine::Vector3(); };
    t.normal = (nrm(ia) + nrm(ib) + nrm(ic)).Normalized();
    arTriangle.push_back(t);
    auto tuv = [&](int k) { return size_t(k) < src.uv.size() ? src.uv[size_t(k)] : engine::Vector2(); };
    // Added only for accepted triangles, in step with arTriangle, so triangle i owns entries 3i to
    // 3i + 2.
    uv.push_back(tuv(ia));
    uv.push_back(tuv(ib));
    uv.push_back(tuv(ic));
  }
  const size_t L = arTriangle.size() * 3;
  arVtxPos.assign(L, engine::Vector3());
  arVtxNormal.assign(L, engine::Vector3());
  std::vector<int> idx(L);
  for (size_t k = 0; k < L; ++k) idx[k] = static_cast<int>(k);
  mRenderMesh->Clear();
  // The positions are still zero here; UpdateMesh fills them right after. UVs and indexes are set
  // only in this method.
  mRenderMesh->SetVertices(arVtxPos);
  mRenderMesh->SetUVs(uv);
  mRenderMesh->SetNormals(arVtxNormal);
  mRenderMesh->SetTriangles(idx);
}

void EfShatter::UpdateMesh() {
  if (!mBuilt) _CreateDataFromMesh();
  if (!mRenderMesh || !mMeshf) return;
  for (size_t i = 0; i < arTriangle.size(); ++i) {
    const ShatterTriangle& t = arTriangle[i];
    const engine::Vector3 o = engine::Vector3::Scale(t.center, vFacetOffset);
    // With vFacetRot at zero the angles are zero and q leaves the corners unturned.
    const engine::Quaternion q = engine::Quaternion::Euler(engine::Vector3::Scale(t.rot_base, vFacetRot));
    arVtxPos[3 * i] = o + q * t.p1;
    arVtxPos[3 * i + 1] = o + q * t.p2;
    arVtxPos[3 * i + 2] = o + q * t.p3;
    const engine::Vector3 n = q * t.normal;
    arVtxNormal[3 * i] = arVtxNormal[3 * i + 1] = arVtxNormal[3 * i + 2] = n;
  }
  mRenderMesh->SetVertices(arVtxPos);
  mRenderMesh->SetNormals(arVtxNormal);
}
