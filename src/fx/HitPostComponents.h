#pragma once
// Registers the component types of the hit effects, the screen post-effects and the forms'
// 3D views, so that their templates can carry them.
namespace engine {
class ComponentRegistry;
}

void RegisterHitAndPostComponents(engine::ComponentRegistry& reg);
