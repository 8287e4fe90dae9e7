/*
 * Answers entrance and tap queries without keeping state. The entrance of a PVE level comes from
 * the scene tables and needs no town, while the other entrance questions go to the current town's
 * scene through CurTown.
 */
#include "lobby/LobbyUtils.h"

#include <limits>

#include "actor/PlayerMain.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyScene.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "scene/SceneConfMgr.h"

namespace {
LobbyScene* CurTown() {
  Lobby* town = Lobby::Cur();
  return town ? dynamic_cast<LobbyScene*>(town->GetScene()) : nullptr;
}
}  // namespace

int32_t LobbyUtils::GetEntranceIDByPveID(int32_t nPveIdx) {
  const auto* row = SceneConfMgr::Instance().GetEntranceByPve(nPveIdx);
  return row ? row->event() : 0;
}

engine::Vector3 LobbyUtils::GetEntrancePos(int32_t nEntranceID) {
  LobbyScene* s = CurTown();
  return s ? s->GetEntrancePos(nEntranceID) : engine::Vector3();
}

int32_t LobbyUtils::GetEntranceIDByLobbyID(int32_t nLobbyID) {
  LobbyScene* s = CurTown();
  return s ? s->GetEntranceIDByLobbyID(nLobbyID) : 0;
}

int32_t LobbyUtils::GetAPveEntrance() {
  LobbyScene* s = CurTown();
  return s ? s->GetAPveEntrance() : 0;
}

PlayerMain* LobbyUtils::PlayerUnder(engine::GameObject* camera, engine::Vector2 vScreenPt) {
  engine::Engine* eng = engine::Engine::Current();
  engine::Camera* cam = camera ? camera->GetComponent<engine::Camera>() : nullptr;
  if (!eng || !cam) return nullptr;
  const int layer = eng->physics().NameToLayer("Player");
  // A negative layer cannot be used as a shift count below.
  if (layer < 0) return nullptr;
  engine::RaycastHit hit;
  // The mask holds just the player layer's bit (layer 8 gives 256), so colliders on other layers
  // do not block the tap.
  if (!eng->physics().Raycast(cam->ScreenPointToRay(vScreenPt), &hit, std::numeric_limits<float>::infinity(),
                              1 << layer, *eng) ||
      !hit.collider)
    return nullptr;
  // The collider may sit on a child object, so the search climbs the parents.
  return hit.collider->gameObject()->GetComponentInParent<PlayerMain>();
}
