#pragma once
// The effects that play on a pet: one object per effect name, kept under the pet, following a
// tag point of its model and turned with the pet; a played one is restarted by name. The
// effect class lives in the effects layer, reached through the hooks below (assigned by the
// process wiring); unassigned, an effect object is made but not tracked. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class PetMain;

class PetEffectMgr {
 public:
  explicit PetEffectMgr(PetMain* owner);

  // The effect `res` (re)started on the pet at the tag point `bone`; null when the template is
  // missing or the object carries no pet effect.
  engine::GameObject* SpawnEffect(const std::string& res, const std::string& bone);

  engine::Handle<PetMain> mOwner;
  std::vector<engine::Handle<engine::Component>> lstEff;

  // The pet effect on a new object, bound to follow `tag`, on its own clock, facing `face`;
  // null when the object has none.
  static inline std::function<engine::Component*(engine::GameObject* go, engine::Transform* tag, int face)> fnBindPetEffect;
  // Restarts a kept pet effect facing `face`.
  static inline std::function<void(engine::Component* eff, int face)> fnRestartPetEffect;
};
