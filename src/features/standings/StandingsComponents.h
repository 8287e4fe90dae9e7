#pragma once
// Registers the template types of the rank-fed fight panels and result forms.
#include "platform/engine/ComponentRegistry.h"

void RegisterStandingsComponents(engine::ComponentRegistry& reg);
