#pragma once
// Registers, with an engine's component registry, the item widgets that screen templates
// place (cells, slots, the material picker, the bag view, attribute lines), each under its
// class name with its fields by name.
namespace engine {
class ComponentRegistry;
}

void RegisterItemComponents(engine::ComponentRegistry& reg);
