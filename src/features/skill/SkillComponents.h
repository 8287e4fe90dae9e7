#pragma once
// Registers the template types of the skill form, its list, buttons and chain editor.
#include "platform/engine/ComponentRegistry.h"

void RegisterSkillComponents(engine::ComponentRegistry& reg);
