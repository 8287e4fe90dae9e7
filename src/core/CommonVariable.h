#pragma once
// Process-wide values with fixed start values: the last error code a feature noted, and the
// developer switches of debug builds. Plain statics; main thread only.
#include <cstdint>

class CommonVariable {
 public:
  static inline int32_t error_code = -1;
};

class DebugMacro {
 public:
  static inline int32_t DebugChanllenge = 0;
  static inline int32_t DebugNetWork = 0;
  static inline bool DoRevertEnc = true;
};
