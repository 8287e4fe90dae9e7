#pragma once
// Registers the component types of the hit effects and the screen post-effects, so that
// their templates can carry them.
namespace engine {
class ComponentRegistry;
}

void RegisterHitAndPostComponents(engine::ComponentRegistry& reg);
