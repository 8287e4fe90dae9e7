#pragma once
// Plays one death sequence on the dying character whose object carries it: waits (a random
// time, or until the body lies dead), bursts (the death look, effects from the model's tag
// points: flying pieces launched with the body's last velocity, or effects glued to the
// point, and sounds) and destroys the character's object after a last delay. The caller
// sets mConf right after adding it; a later caller only replaces mConf, which the running
// sequence reads at each step. Engine-stepped; main thread.
#include <functional>

#include "fx/death/PlayerDieEffectConf.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
}
class PlayerMain;

class PlayerDieEffect : public engine::Component {
 public:
  PlayerDieEffectConfPtr mConf;
  engine::Vector3 vLastPos;
  engine::Vector3 vLastSpeed;

  // The dead-lie state and the dead state's first act: a body in either has fallen.
  static constexpr int kDeadLieState = 39, kDeadAct = 330;

  // Hands a one-shot effect to the current fight's public-effect container, under which it
  // then lives; false when there is no fight or container. Assigned by the process wiring.
  static inline std::function<bool(engine::GameObject* go)> fnRefPubEffect;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine crBurstAndDie();
  void _Burst(const PlayerDieEffectConf& conf);
  const PlayerDieEffectConf& _Latest(PlayerDieEffectConfPtr& conf) const;
  static bool _HasFallen(const PlayerMain* pl);
};
