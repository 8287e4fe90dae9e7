#pragma once
// Helpers for role records and models: the short card of a role record, and the shader check
// of loaded models.
#include "Def/Role.pb.h"
#include "Def/RoleTip.pb.h"

namespace engine {
class Material;
}

class RoleUtils {
 public:
  // A card with the record's name, id, sid, cls, combat, vip and lvl; the rest stays default.
  static Def::RoleTip RoleToRoleTip(const Def::Role& role);
  // A shader the device does not support is replaced by the one found under its name;
  // nothing for a missing material or shader.
  static void ValidateMaterialShader(engine::Material* mtrl);
};
