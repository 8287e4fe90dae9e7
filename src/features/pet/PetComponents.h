#pragma once
// Registers the template types of the pet feeding page.
#include "platform/engine/ComponentRegistry.h"

void RegisterPetComponents(engine::ComponentRegistry& reg);
