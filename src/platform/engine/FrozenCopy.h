#pragma once
// A still copy of a live object tree, for images left behind (after-images): the objects with
// their names, tags, layers, active flags and local placement, each renderer with its shared
// materials and enabled flag, and each legacy animation with its states held still (speed 0)
// at their current times. Nothing else is copied, so the copy never moves by itself.
// Main thread only.
namespace engine {

class Engine;
class GameObject;
class Transform;

// The copy, placed under `parent` with the source's local placement; null without a source.
GameObject* CopyFrozen(Engine& eng, const GameObject* src, Transform* parent = nullptr);

}  // namespace engine
