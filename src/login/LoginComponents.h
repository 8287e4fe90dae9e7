#pragma once
// Registers, with an engine, the component types of the login road's screen templates
// (the login panel, the role forms and their list row, the pagers, the preload display),
// each under its class name with its fields by name.
namespace engine {
class Engine;
}

void RegisterLoginComponents(engine::Engine& eng);
