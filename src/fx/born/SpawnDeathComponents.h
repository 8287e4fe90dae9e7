#pragma once
// Registers the spawn-in and death parts by their template type names: the two sequences
// characters carry and the two motions of death pieces, so that effect templates make them.
namespace engine {
class ComponentRegistry;
}

void RegisterSpawnDeathComponents(engine::ComponentRegistry& reg);
