#pragma once
// The link's tunables, read at each use.
#include <cstddef>
#include <cstdint>

#include "core/ClientSettings.h"

struct LinkSettings {
  static float ConnectTimeout() { return ClientSettings::fConnectTimeout; }
  // The cipher's key constant; must equal the game server's.
  static uint32_t GeniusNumber() { return 0x2F6B1C3Du; }
  // Frames whose total length is above this are refused.
  static size_t MaxPackLen() { return 16u << 20; }
};
