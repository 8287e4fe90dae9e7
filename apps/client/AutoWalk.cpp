#include "AutoWalk.h"

#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "platform/engine/Engine.h"

void AutoWalk::Update() {
  Lobby* town = Lobby::Cur();
  PlayerManager* players = PlayerManager::Cur();
  const bool inTown = town && town->bMainRoleBuiltAlready && players && players->m_MainRole;
  if (!inTown) {
    if (mWalking) engine().input().SetAxis("Horizontal", 0);
    mWalking = false;
    return;
  }
  if (!mWalking) {
    mWalking = true;
    mLeg = 0;
    LogMgr::Log(LogMgr::LOG_FUNCTION, "AutoWalk: walking the main role");
  }
  mLeg += engine().time().deltaTime;
  if (mLeg > kLegSeconds) {
    mLeg = 0;
    mDir = -mDir;
  }
  engine().input().SetAxis("Horizontal", mDir);
}
