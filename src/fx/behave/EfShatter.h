#pragma once
// Breaks a source mesh into independently moving triangles: each triangle gets its own three
// vertices, kept as corners about its centre with a fixed base rotation; after every frame
// the corners are placed at the centre scaled by vFacetOffset and turned by the base rotation
// scaled by vFacetRot. With the defaults (1, 1, 1) and (0, 0, 0) the mesh looks like the
// source. Only vertex data is rewritten per frame. Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Mesh.h"

class EfShatter : public engine::Component {
 public:
  struct ShatterTriangle {
    engine::Vector3 p1, p2, p3;
    engine::Vector3 rot_base;
    engine::Vector3 center;
    engine::Vector3 normal;
  };

  std::shared_ptr<engine::Mesh> mMeshSrc;
  engine::Vector3 vFacetOffset{1, 1, 1};
  engine::Vector3 vFacetRot{0, 0, 0};
  engine::Handle<engine::MeshFilter> mMeshf;
  std::shared_ptr<engine::Mesh> mRenderMesh;
  std::vector<ShatterTriangle> arTriangle;
  std::vector<engine::Vector3> arVtxPos, arVtxNormal;

  // Rebuilds the triangle data from the source mesh and updates the mesh.
  void RebuildMeshData();
  // Places the triangles by the current factors (building the data first when needed).
  void UpdateMesh();

  static void RegisterFields(engine::ComponentTypeBuilder<EfShatter>& b);

 protected:
  void Start() override { UpdateMesh(); }
  void LateUpdate() override { UpdateMesh(); }

 private:
  void _CreateDataFromMesh();
  bool mBuilt = false;
};
