#pragma once
// Registers the artifact and artifact skill forms' components with the engine.
#include "platform/engine/ComponentRegistry.h"

void RegisterArtifactComponents(engine::ComponentRegistry& reg);
