#pragma once
// Registers the quest form's component types: the form, its list items and the info panel.
namespace engine {
class ComponentRegistry;
}
void RegisterQuestFormComponents(engine::ComponentRegistry& reg);
