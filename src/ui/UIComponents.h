#pragma once
// Registers, with an engine, the component types that screen templates use: the widget
// toolkit's, its grid and table over the client's layout base, and the form framework's
// (each under its class name, with its fields by name).
namespace engine {
class Engine;
}

void RegisterUIComponents(engine::Engine& eng);
