#pragma once
// Helpers for role models. Only the shader check of loaded models so far; the role request
// helpers join it with the role requests.
namespace engine {
class Material;
}

class RoleUtils {
 public:
  // A shader the device does not support is replaced by the one found under its name;
  // nothing for a missing material or shader.
  static void ValidateMaterialShader(engine::Material* mtrl);
};
