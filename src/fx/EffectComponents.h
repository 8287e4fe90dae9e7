#pragma once
// Registers the effect components by their template type names (effect objects, timing
// parts, the act-effect manager), so that effect templates and character templates make them.
namespace engine {
class ComponentRegistry;
}

void RegisterEffectComponents(engine::ComponentRegistry& reg);
