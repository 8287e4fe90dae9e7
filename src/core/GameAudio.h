#pragma once
// Audio settings and per-scene music. Stand-in until audio lands.
#include "core/Singleton.h"

class GameAudio : public Singleton<GameAudio> {
 public:
  void Init() {}
  void OnSceneLoad() {}
};
