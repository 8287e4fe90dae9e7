#pragma once
// A game mode kept past the call by its serial (GameMode::ModeSerial), never by its address:
// Of(cur) answers cur while it is the mode that was kept, and none once another mode has taken
// its place, one made where a freed mode lay included. T is GameMode or one of its classes;
// main thread only.
#include <cstdint>

template <class T>
class ModeRef {
 public:
  ModeRef() = default;
  ModeRef(const T* mode) : nSerial(mode ? mode->ModeSerial() : 0) {}  // NOLINT: implicit on purpose
  T* Of(T* cur) const { return cur && nSerial != 0 && cur->ModeSerial() == nSerial ? cur : nullptr; }

 private:
  uint64_t nSerial = 0;
};
