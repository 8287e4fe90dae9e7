/*
 * Copies a short card out of a role record and swaps unsupported shaders by name.
 */
#include "actor/RoleUtils.h"

#include "platform/engine/Renderer.h"

void RoleUtils::ValidateMaterialShader(engine::Material* mtrl) {
  if (!mtrl || !mtrl->shader || mtrl->shader->isSupported) return;
  // If no shader is found under the name, the material keeps the one it has.
  if (auto s = engine::Shader::Find(mtrl->shader->name)) mtrl->shader = s;
}

Def::RoleTip RoleUtils::RoleToRoleTip(const Def::Role& role) {
  Def::RoleTip t;
  t.set_name(role.name());
  t.set_id(role.id());
  t.set_sid(role.sid());
  t.set_cls(role.cls());
  t.set_combat(role.combat());
  t.set_vip(role.vip());
  t.set_lvl(role.lvl());
  return t;
}
