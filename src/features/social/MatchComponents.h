#pragma once
// Registers the team rooms' components (the team and athletics match forms, the team slot,
// the member picker and its rows) with the engine's component registry.
namespace engine {
class ComponentRegistry;
}

void RegisterMatchComponents(engine::ComponentRegistry& reg);
