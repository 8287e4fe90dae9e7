/*
 * Counts the time the built role spends in the town, then reads the file at sPath whole and runs
 * its text.
 */
#include "AutoScript.h"

#include <fstream>
#include <sstream>

#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "platform/engine/Engine.h"
#include "script/ScriptMgr.h"

void AutoScript::Update() {
  if (bDone) return;
  Lobby* town = Lobby::Cur();
  if (!town || !town->bMainRoleBuiltAlready || !PlayerManager::CurMainRole()) {
    // Leaving the town restarts the count, so the time must pass in one stay.
    mTime = 0;
    return;
  }
  mTime += engine().time().deltaTime;
  if (mTime < kTownSeconds) return;
  // Set before reading, so an unreadable file is not tried again every frame.
  bDone = true;
  std::ifstream in(sPath, std::ios::binary);
  if (!in) {
    LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoScript: cannot read " + sPath);
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const bool ran = ScriptMgr::Instance().ScriptDoString(text.str());
  LogMgr::Log(LogMgr::LOG_SYSTEM, std::string("AutoScript: ") + (ran ? "ran " : "failed to run ") + sPath);
}
