#pragma once
// Registers the abyss and crusade forms' components for their templates.
#include "platform/engine/ComponentRegistry.h"

void RegisterAbyssComponents(engine::ComponentRegistry& reg);
