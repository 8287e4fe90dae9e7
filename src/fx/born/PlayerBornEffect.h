#pragma once
// Plays one spawn-in on the character whose object carries it, then removes itself: start
// sound, waiting act, public effects at the spawn point, the model hidden for a while, the
// appearing act, a move along a curve that returns to the spawn point, end sound. Only in
// a fight; elsewhere it stays idle. Engine-stepped; main thread.
#include <functional>
#include <string>

#include "fx/born/PlayerBornEffectConf.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class PlayerMain;

class PlayerBornEffect : public engine::Component {
 public:
  PlayerBornEffectConfPtr mConf;
  engine::Handle<PlayerMain> mPlayer;
  engine::Vector3 vStartPos;
  float fTimeEllaps = 0;

  // Starts the spawn-in of `conf` (again, when one was playing).
  void Init(PlayerBornEffectConfPtr conf);

  // The fight's local public effect at a point, not sent to other devices; assigned by the
  // process wiring. Unassigned: no effects.
  static inline std::function<void(const std::string& sFile, engine::Vector3 pos)> fnSpawnPubEffect;

 protected:
  void Update() override;

 private:
  engine::Routine crBorn();
  engine::Routine crShowPlayer();
  engine::Routine crMoveCurve();
};
