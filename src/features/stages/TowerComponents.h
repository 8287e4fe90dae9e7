#pragma once
// Registers the template types of the tower and lord tower forms and their parts.
#include "platform/engine/ComponentRegistry.h"

void RegisterTowerComponents(engine::ComponentRegistry& reg);
