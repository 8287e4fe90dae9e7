#pragma once
// Registers the guild forms' components: the fort map and its buttons, the fort detail, the
// matching panel, the guild card, the hall's red-dot markers and the monument rows.
namespace engine {
class ComponentRegistry;
}

void RegisterGuildWarComponents(engine::ComponentRegistry& reg);
