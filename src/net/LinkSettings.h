#pragma once
// The link's tunables from the client settings, read at each use.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/ClientSettings.h"

struct LinkSettings {
  static float ConnectTimeout() { return ClientSettings::fConnectTimeout; }
  // The cipher's key constant (GENIUS_NUMBER); must equal the game server's.
  static uint32_t GeniusNumber() { return uint32_t(ClientSettings::nGeniusNumber); }
  // Frames whose total length is above this are refused; never below an empty frame.
  static size_t MaxPackLen() { return size_t(std::max<int32_t>(ClientSettings::nMaxPackLen, 8)); }
};
