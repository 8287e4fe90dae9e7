// The hooks of the mounts (actor): the teleport effect as a public effect of the current mode,
// which the pets' teleport shares.
#include "app/Wiring.h"

#include "actor/attachments/RideMain.h"
#include "data/EffectResourceMgr.h"
#include "fx/EfObjOnce.h"
#include "mode/GameMode.h"
#include "platform/engine/Engine.h"

engine::GameObject* SpawnModePubEffectRot(const std::string& sRes, engine::Vector3 pos, engine::Quaternion rot) {
  GameMode* mode = GameMode::Cur();
  BattlePubEffectContainer* c = mode ? mode->mPubEffContainer.Get() : nullptr;
  engine::Engine* eng = engine::Engine::Current();
  if (!c || sRes.empty() || !eng) return nullptr;
  std::shared_ptr<engine::Template> t = EffectResourceMgr::Instance().GetEffectPrefab(sRes);
  engine::GameObject* go = t ? eng->Instantiate(t) : nullptr;
  if (!go) return nullptr;
  go->SetName(sRes);
  go->transform()->SetPosition(pos);
  go->transform()->SetRotation(rot);
  if (EfObjOnce* ef = go->GetComponent<EfObjOnce>()) ef->mUpdateMode = eTimeUpdateMode::component;
  c->RefPubEffect(go);
  return go;
}

void WireRide() { RideMain::fnSpawnPubEffectRot = SpawnModePubEffectRot; }
