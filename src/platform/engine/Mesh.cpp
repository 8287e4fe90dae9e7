/*
 * Empties a mesh's vertex data and makes fresh built-in meshes, by name or from a template's JSON
 * string.
 */
#include "platform/engine/Mesh.h"

namespace engine {

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  triangles.clear();
}

std::shared_ptr<Mesh> Mesh::BuiltIn(std::string_view name) {
  if (name != "Quad") return nullptr;
  auto m = std::make_shared<Mesh>();
  m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
  m->normals.assign(4, Vector3(0, 0, -1));
  m->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  // From each triangle's first corner, the cross product of its two edges points to −z like the
  // normals: (0,1,0) × (1,0,0) = (0,0,−1).
  m->triangles = {0, 2, 1, 2, 3, 1};
  return m;
}

std::shared_ptr<Mesh> ReadBuiltInMesh(const nlohmann::json& j) {
  if (!j.is_string()) throw TemplateError("expected a mesh name");
  auto m = Mesh::BuiltIn(j.get<std::string>());
  if (!m) throw TemplateError("unknown mesh " + j.get<std::string>());
  return m;
}

}  // namespace engine
