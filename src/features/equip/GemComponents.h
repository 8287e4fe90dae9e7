#pragma once
// Registers the template types of the gem, gem combine and fight badge forms.
#include "platform/engine/ComponentRegistry.h"

void RegisterGemComponents(engine::ComponentRegistry& reg);
