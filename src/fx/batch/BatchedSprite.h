#pragma once
// A sprite batch: the flat sprites (EfSprite) pushed in a frame are drawn after the frame's
// updates as the quads of one dynamic mesh, in push order; the buffers are made anew only
// when the sprite count changes, and a frame without sprites draws nothing. Each quad is the
// unit square carried by its sprite's transform, at the sprite's place. Made by BatchPSMgr;
// main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "fx/batch/BatchPS.h"
#include "platform/engine/Mesh.h"

class EfSprite;

class BatchedSprite : public BatchPS_Base {
 public:
  static constexpr engine::Vector3 _V00{-0.5f, -0.5f, 0}, _V01{-0.5f, 0.5f, 0}, _V10{0.5f, -0.5f, 0},
      _V11{0.5f, 0.5f, 0};
  static constexpr engine::Vector2 _UV00{0, 1}, _UV01{0, 0}, _UV10{1, 1}, _UV11{1, 0};

  engine::Handle<engine::MeshRenderer> mMeshRenderer;
  engine::Handle<engine::MeshFilter> mMeshf;
  std::shared_ptr<engine::Mesh> mRenderMesh;
  std::vector<engine::Handle<EfSprite>> lstSprite;
  std::vector<engine::Vector3> arVtxPos;
  std::vector<engine::Vector2> arUV;
  std::vector<int> arInd;

  void PushSprite(EfSprite* sprite);
  // Rebuilds the mesh from the pushed sprites and empties the list.
  void RebuildMesh();
  void Release() override;

 private:
  // Counts the rebuilds: a sprite pushed twice before one (as in the frame that made the
  // batch, whose pushes it could not draw yet) is listed once.
  uint64_t mListGen = 1;

 protected:
  void OnEnable() override;
  void LateUpdate() override { RebuildMesh(); }
};
