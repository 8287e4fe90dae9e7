#include "fx/batch/BatchedSprite.h"

#include "fx/behave/EfSprite.h"
#include "platform/engine/Engine.h"

void BatchedSprite::OnEnable() {
  if (mMeshRenderer) return;
  mMeshf = GetComponent<engine::MeshFilter>();
  if (!mMeshf) mMeshf = gameObject()->AddComponent<engine::MeshFilter>();
  mRenderMesh = std::make_shared<engine::Mesh>();
  mRenderMesh->MarkDynamic();
  mRenderMesh->hideFlags = engine::HideFlags::DontSave;
  mRenderMesh->dontUnloadUnused = true;
  mMeshf->mesh = mRenderMesh;
  mMeshRenderer = GetComponent<engine::MeshRenderer>();
  if (!mMeshRenderer) mMeshRenderer = gameObject()->AddComponent<engine::MeshRenderer>();
}

void BatchedSprite::PushSprite(EfSprite* sprite) {
  if (!sprite || sprite->nPushedGen == mListGen) return;
  sprite->nPushedGen = mListGen;
  lstSprite.emplace_back(sprite);
}

void BatchedSprite::RebuildMesh() {
  if (!mRenderMesh) return;
  std::erase_if(lstSprite, [](const engine::Handle<EfSprite>& s) { return !s; });
  const size_t n = lstSprite.size();
  if (arVtxPos.size() != 4 * n) {
    arVtxPos.assign(4 * n, engine::Vector3());
    arUV.assign(4 * n, engine::Vector2());
    arInd.assign(6 * n, 0);
  }
  const engine::Transform* self = transform();
  for (size_t k = 0; k < n; ++k) {
    const engine::Transform* tr = lstSprite[k]->transform();
    const size_t b = 4 * k;
    const int bi = static_cast<int>(b);
    arVtxPos[b] = self->InverseTransformPoint(tr->TransformPoint(_V00));
    arVtxPos[b + 1] = self->InverseTransformPoint(tr->TransformPoint(_V01));
    arVtxPos[b + 2] = self->InverseTransformPoint(tr->TransformPoint(_V11));
    arVtxPos[b + 3] = self->InverseTransformPoint(tr->TransformPoint(_V10));
    arUV[b] = _UV00;
    arUV[b + 1] = _UV01;
    arUV[b + 2] = _UV11;
    arUV[b + 3] = _UV10;
    int* ind = &arInd[6 * k];
    ind[0] = bi, ind[1] = bi + 1, ind[2] = bi + 2;
    ind[3] = bi, ind[4] = bi + 2, ind[5] = bi + 3;
  }
  mRenderMesh->SetVertices(arVtxPos);
  mRenderMesh->SetUVs(arUV);
  mRenderMesh->SetTriangles(arInd);
  lstSprite.clear();
  ++mListGen;
}

void BatchedSprite::Release() {
  lstSprite.clear();
  engine().Destroy(gameObject());
}
