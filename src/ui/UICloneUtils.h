#pragma once
// Instantiation of screen templates that remembers the template node of every object it
// makes, so that any of those objects can be cloned later (list rows, notice lines): the
// engine layer instantiates templates only, not live objects. Used by the form loaders
// and the widgets that clone; process-wide, main thread.
//
// A clone is the object's template node instantiated again: state changed at run time
// (texts, positions, active flags) is not copied. References inside the cloned object
// point into the clone; references to objects outside it keep pointing where the
// original's point, and such fields are set right after the clone's creation hooks ran.
// Objects built otherwise (by code, by scene files) cannot be cloned.
#include <memory>

namespace engine {
class Engine;
class GameObject;
class Template;
class Transform;
}  // namespace engine

class UICloneUtils {
 public:
  // As engine::Engine::Instantiate (null and a logged error for a bad template), recording
  // the objects of a JSON template.
  static engine::GameObject* Instantiate(engine::Engine& eng, const std::shared_ptr<engine::Template>& t,
                                         engine::Transform* parent = nullptr);
  // A new object like `original` under `parent`, or null (logged) when `original` cannot be
  // cloned.
  static engine::GameObject* Clone(engine::GameObject* original, engine::Transform* parent);
  static bool CanClone(const engine::GameObject* go);
};
