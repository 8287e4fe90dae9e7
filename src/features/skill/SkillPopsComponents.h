#pragma once
// Registers the template types of the skill pops, upgrade panels, slot editors and preview.
#include "platform/engine/ComponentRegistry.h"

void RegisterSkillPopsComponents(engine::ComponentRegistry& reg);
