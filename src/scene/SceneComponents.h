#pragma once
// Registers the component types that scene files and scene models carry: box colliders and
// cameras of the engine, the scene's parts (static configuration, model root, sections,
// zones) and the camera places, director and shake.
#include "platform/engine/ComponentRegistry.h"

void RegisterSceneComponents(engine::ComponentRegistry& reg);
