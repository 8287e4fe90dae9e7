#pragma once
// Registers the effect behaviour, batch and render-helper component types (and the engine's
// mesh types they use), so that effect templates in bundles can carry them.
namespace engine {
class ComponentRegistry;
}

void RegisterEffectBehaviourComponents(engine::ComponentRegistry& reg);
