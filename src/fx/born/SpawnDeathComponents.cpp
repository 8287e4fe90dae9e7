/*
 * Makes four components known by name; only FreeFly has template fields, while the others get
 * their data from code after creation.
 */
#include "fx/born/SpawnDeathComponents.h"

#include "fx/born/PlayerBornEffect.h"
#include "fx/death/FreeFly.h"
#include "fx/death/PlayerDieEffect.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterSpawnDeathComponents(engine::ComponentRegistry& reg) {
  reg.Register<PlayerBornEffect>("PlayerBornEffect");
  reg.Register<PlayerDieEffect>("PlayerDieEffect");
  reg.RegisterWithFields<FreeFly>("FreeFly");
  reg.Register<FollowFly>("FollowFly");
}
