#pragma once
// Registers the template types of the PVE entry forms, the friend picker and the mate invitation.
#include "platform/engine/ComponentRegistry.h"

void RegisterStageComponents(engine::ComponentRegistry& reg);
