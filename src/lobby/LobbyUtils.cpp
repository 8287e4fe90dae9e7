#include "lobby/LobbyUtils.h"

#include "lobby/Lobby.h"
#include "lobby/LobbyScene.h"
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
