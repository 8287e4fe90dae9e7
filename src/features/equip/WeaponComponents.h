#pragma once
// Registers the template types of the weapon form, the development form and their panels.
#include "platform/engine/ComponentRegistry.h"

void RegisterWeaponComponents(engine::ComponentRegistry& reg);
