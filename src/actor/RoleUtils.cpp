#include "actor/RoleUtils.h"

#include "platform/engine/Renderer.h"

void RoleUtils::ValidateMaterialShader(engine::Material* mtrl) {
  if (!mtrl || !mtrl->shader || mtrl->shader->isSupported) return;
  if (auto s = engine::Shader::Find(mtrl->shader->name)) mtrl->shader = s;
}
