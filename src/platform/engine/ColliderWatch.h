#pragma once
// What a physics pass read: the engine's change counters at its start and each live collider's
// own fields. A pass that would read the same again finds the same touches, so an idle frame
// skips it without computing a single shape. Main thread only.
#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Component;
class Engine;

// The shapes the physics passes know; the engine files each collider under one as it is attached.
enum class ColliderKind : uint8_t { none, box, sphere, controller };

class ColliderWatch {
 public:
  // True when a pass now would read what the last one read: no collider filed or destroyed, no
  // enabled flag, active flag or parent changed, no transform moved with a collider at or
  // below it, and every collider the last pass found live holds its fields as they were.
  // Otherwise the pass is under way: the counters are taken now, and Keep records the live.
  bool Unchanged(const Engine& eng);
  void Keep(const Component* c, ColliderKind kind);

 private:
  struct Counters {
    uint64_t filed = 0, enable = 0, hierarchy = 0, components = 0, moves = 0;
    bool operator==(const Counters&) const = default;
  };
  struct Kept {
    const Component* c;
    ColliderKind kind;
    std::array<float, 8> fields;  // centre, then size or radius and height, then the trigger flag
  };
  static Counters Read(const Engine& eng);
  static std::array<float, 8> FieldsOf(const Component* c, ColliderKind kind);

  bool mValid = false;
  Counters mAt;
  // Read only while the counters stand: a component is freed only after its destruction
  // moved them.
  std::vector<Kept> mKept;
};

}  // namespace engine
