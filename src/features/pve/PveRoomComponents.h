#pragma once
// Registers the secret room, team dungeon entry and tower floor friends forms' component types.
namespace engine {
class ComponentRegistry;
}
void RegisterPveRoomComponents(engine::ComponentRegistry& reg);
