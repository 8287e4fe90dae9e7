#pragma once
// Inactive effect objects kept for reuse, looked up by the name they had when pooled. The
// pool holds objects by handle: an object destroyed with its scene reads as missing and is
// never handed out again. Main thread only.
#include <list>
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class EffectPool {
 public:
  struct EffAndName {
    std::string name;
    engine::Handle<engine::GameObject> go;
  };

  // Refuses new entries once it holds more than this many (so it keeps up to CountBudget + 1).
  int CountBudget = 10;
  std::list<EffAndName> lstEff;

  // False for a missing object or a full pool; otherwise keeps it under its present name.
  bool Add(engine::GameObject* go);
  // Removes and returns the first object of that name that still exists; null when none.
  engine::GameObject* GrabByName(std::string_view name);
  // Forgets every entry; the objects are left where they are.
  void Clear() { lstEff.clear(); }
  int Count() const { return static_cast<int>(lstEff.size()); }
};
