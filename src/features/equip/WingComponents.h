#pragma once
// Registers the wing and costume forms' components with the template registry.
#include "platform/engine/ComponentRegistry.h"

void RegisterWingComponents(engine::ComponentRegistry& reg);
