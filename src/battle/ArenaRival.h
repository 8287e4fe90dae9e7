#pragma once
// The rival of the next one-to-one fight (arena, dragon): stored by whoever starts the fight
// before it asks for the scene, read by the fight at its scene completion. Main thread only.
#include <optional>

#include "Def/Role.pb.h"

struct ArenaRival {
  static inline std::optional<Def::Role> mCurRival;
};
