#pragma once
// Town questions for the scripts and forms: the entrances of levels and towns. Static functions only; answers 0 (or the zero vector) outside a
// town or without the tables.
#include <cstdint>

#include "platform/engine/Math.h"

class LobbyUtils {
 public:
  static int32_t GetEntranceIDByPveID(int32_t nPveIdx);
  static engine::Vector3 GetEntrancePos(int32_t nEntranceID);
  static int32_t GetEntranceIDByLobbyID(int32_t nLobbyID);
  static int32_t GetAPveEntrance();
};
