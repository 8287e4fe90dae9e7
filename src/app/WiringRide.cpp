// The hooks of the mounts (actor): the teleport effect as a public effect of the current mode,
// which the pets' teleport shares; the mode's one-shot public effects run on their own clock.
#include "app/Wiring.h"

#include "actor/attachments/RideMain.h"
#include "fx/EfObjOnce.h"
#include "mode/GameMode.h"
#include "platform/engine/Engine.h"

engine::GameObject* SpawnModePubEffectRot(const std::string& sRes, engine::Vector3 pos, engine::Quaternion rot) {
  GameMode* mode = GameMode::Cur();
  engine::GameObject* go = mode ? mode->SpawnPubEffectRot(sRes, pos, rot) : nullptr;
  if (go) go->SetName(sRes);
  return go;
}

void WireRide() {
  RideMain::fnSpawnPubEffectRot = SpawnModePubEffectRot;
  GameMode::fnRunOnOwnClock = [](engine::GameObject* go) {
    if (EfObjOnce* ef = go ? go->GetComponent<EfObjOnce>() : nullptr) ef->mUpdateMode = eTimeUpdateMode::component;
  };
}
