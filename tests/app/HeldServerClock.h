#pragma once
// Puts the client's server clock on a given second for a check on that second. On the virtual
// clock the server time moves only with frames, and a loopback round trip runs an unknown number
// of them; so the clock is set after the last round trip and before the check, with no frame
// between.
#include <cstdint>

#include "core/GameTime.h"

namespace clienttest {

inline void HoldServerClockAt(int32_t t) { GameTime::SyncTime(t); }

}  // namespace clienttest
