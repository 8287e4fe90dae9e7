#pragma once
// Registers the escort forms' and panels' component types.
namespace engine {
class ComponentRegistry;
}
void RegisterEscortComponents(engine::ComponentRegistry& reg);
