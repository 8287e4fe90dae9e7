/*
 * Draws many sprites as one mesh. PushSprite collects them during the frame, and RebuildMesh, run
 * from LateUpdate, writes four vertices and six indices for each, uploads them and empties the
 * list. The mesh is created in OnEnable, and until then a rebuild does nothing.
 */
#include "fx/batch/BatchedSprite.h"

#include "fx/behave/EfSprite.h"
#include "platform/engine/Engine.h"

void BatchedSprite::OnEnable() {
  // Already set up by an earlier enable, so the mesh and components are kept.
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
  // A stamp equal to the current generation means the sprite is already in the list.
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
  // The batch object's inverse pose once, each sprite's pose once: four corners per sprite.
  const engine::Transform* self = transform();
  const engine::Vector3 bpos = self->position();
  const engine::Quaternion binv = self->rotation().Inverse();
  const engine::Vector3 bs = self->lossyScale();
  // A flattened axis gets 0 instead of a division by zero.
  const engine::Vector3 binvScale(bs.x != 0 ? 1 / bs.x : 0, bs.y != 0 ? 1 / bs.y : 0, bs.z != 0 ? 1 / bs.z : 0);
  const engine::Vector3 corners[4] = {_V00, _V01, _V11, _V10};
  for (size_t k = 0; k < n; ++k) {
    // The handle is live, as dead ones were erased above.
    const engine::Transform* tr = lstSprite[k]->transform();
    const engine::Vector3 pos = tr->position();
    const engine::Quaternion rot = tr->rotation();
    const engine::Vector3 sc = tr->lossyScale();
    const size_t b = 4 * k;
    const int bi = static_cast<int>(b);
    for (size_t j = 0; j < 4; ++j) {
      // Scale, rotate and move the corner into the world, then undo the batch's own pose, which
      // its renderer applies again. For an unrotated sprite at x = 5 with scale 2, the corner at
      // -0.5 lands at 4; a batch at x = 1 with scale 1 stores 3.
      const engine::Vector3 world = pos + rot * engine::Vector3::Scale(corners[j], sc);
      arVtxPos[b + j] = engine::Vector3::Scale(binv * (world - bpos), binvScale);
    }
    arUV[b] = _UV00;
    arUV[b + 1] = _UV01;
    arUV[b + 2] = _UV11;
    arUV[b + 3] = _UV10;
    int* ind = &arInd[6 * k];
    // Two triangles share the diagonal from the first to the third corner: sprite 1 gives 4, 5, 6
    // and 4, 6, 7.
    ind[0] = bi, ind[1] = bi + 1, ind[2] = bi + 2;
    ind[3] = bi, ind[4] = bi + 2, ind[5] = bi + 3;
  }
  mRenderMesh->SetVertices(arVtxPos);
  mRenderMesh->SetUVs(arUV);
  mRenderMesh->SetTriangles(arInd);
  lstSprite.clear();
  // Makes all earlier stamps stale, so every sprite can be pushed again.
  ++mListGen;
}

void BatchedSprite::Release() {
  lstSprite.clear();
  engine().Destroy(gameObject());
}
