#pragma once
// Town questions for the scripts and forms: the entrances of levels and towns, and the character
// under a tap. Static functions only; answers 0 (or the zero vector, or none) outside a town or
// without the tables.
#include <cstdint>

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
}
class PlayerMain;

class LobbyUtils {
 public:
  // The character whose collider on layer "Player" the ray through `vScreenPt` of `camera`'s
  // camera hits first; none without a camera, the layer or a hit.
  static PlayerMain* PlayerUnder(engine::GameObject* camera, engine::Vector2 vScreenPt);
  static int32_t GetEntranceIDByPveID(int32_t nPveIdx);
  static engine::Vector3 GetEntrancePos(int32_t nEntranceID);
  static int32_t GetEntranceIDByLobbyID(int32_t nLobbyID);
  static int32_t GetAPveEntrance();
};
