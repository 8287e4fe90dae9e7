#pragma once
// Meshes, headless: vertex, normal, uv, colour and triangle lists that tests read, the mesh
// filter that holds one and the mesh renderer that draws it. A mesh marked dynamic is one
// whose vertex data is rewritten often; `hideFlags` keeps one out of saving and unloading.
// Built-in source meshes by name: "Quad" (unit quad in the xy plane, facing −z).
// Template types "MeshFilter" (field "mesh": a built-in name) and "MeshRenderer" (as
// "Renderer"). Main thread only.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"

namespace engine {

class Mesh {
 public:
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<int> triangles;  // sub-mesh 0
  HideFlags hideFlags = HideFlags::None;
  bool dontUnloadUnused = false;

  void MarkDynamic() { mDynamic = true; }
  bool isDynamic() const { return mDynamic; }
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  // Empties every list; the flags stay.
  void Clear();
  // Counts the rewrites of vertex data, so tests see what a frame changed.
  void SetVertices(const std::vector<Vector3>& v) {
    vertices = v;
    ++mWrites;
  }
  void SetNormals(const std::vector<Vector3>& n) { normals = n; }
  void SetUVs(const std::vector<Vector2>& u) { uv = u; }
  void SetColors(const std::vector<Color>& c) { colors = c; }
  void SetTriangles(const std::vector<int>& t) { triangles = t; }
  int vertexWrites() const { return mWrites; }

  // A fresh copy of a built-in mesh; null for an unknown name.
  static std::shared_ptr<Mesh> BuiltIn(std::string_view name);

 private:
  bool mDynamic = false;
  int mWrites = 0;
};

// Reads a built-in mesh name into a mesh field; throws TemplateError for an unknown one.
std::shared_ptr<Mesh> ReadBuiltInMesh(const nlohmann::json& j);

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  static void RegisterFields(ComponentTypeBuilder<MeshFilter>& b) {
    b.FieldWith("mesh", [](MeshFilter& f, const nlohmann::json& j) { f.mesh = ReadBuiltInMesh(j); });
  }
};

class MeshRenderer : public Renderer {
 public:
  static void RegisterFields(ComponentTypeBuilder<MeshRenderer>& b) { b.Field("shaders", &Renderer::shaders); }
};

}  // namespace engine
