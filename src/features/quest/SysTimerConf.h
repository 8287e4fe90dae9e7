#pragma once
// The system-timer table. Stand-in until the system tables land: no guild war is known.
#include <cstdint>

class SysTimerConf {
 public:
  // Seconds left of today's guild war; 0 when there is none today.
  static int32_t CalcGuildWarCountDown(bool /*bAccount*/) { return 0; }
};
