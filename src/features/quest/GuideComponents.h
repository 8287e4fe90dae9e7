#pragma once
// Registers the template types of the guide: its blocker, the tutorial overlay, the trackers.
#include "platform/engine/ComponentRegistry.h"

void RegisterGuideComponents(engine::ComponentRegistry& reg);
