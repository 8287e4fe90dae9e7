#pragma once
// Registers the template types of the equipment forms and widgets.
#include "platform/engine/ComponentRegistry.h"

void RegisterEquipComponents(engine::ComponentRegistry& reg);
