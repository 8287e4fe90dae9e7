#pragma once
// Registers the core's component types by name (and the screen templates' types, see
// RegisterUIComponents) and the code templates of the process-wide objects
// ("Prefab/GameFramework", "Prefab/PubAudioPlayer") with an engine.
namespace engine {
class Engine;
}

void RegisterCoreComponents(engine::Engine& eng);
