#pragma once
// Registers the template types of the card atlas forms: the list, the detail form and its
// group and card list panels.
#include "platform/engine/ComponentRegistry.h"

void RegisterAtlasComponents(engine::ComponentRegistry& reg);
