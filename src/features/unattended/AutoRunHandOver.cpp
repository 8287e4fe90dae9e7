/*
 * Counts levels by watching scene changes: a battle seen outside the lobby sets mInLevel, and the
 * next lobby frame turns it into one fought level.
 */
#include "features/unattended/AutoRunHandOver.h"

#include <string>

#include "battle/Battle.h"
#include "core/LogMgr.h"
#include "features/unattended/AutoRunScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

void AutoRunHandOver::Update() {
  if (engine().scenes().GetActiveScene().name != "Lobby") {
    mInLevel = mInLevel || Battle::Cur() != nullptr;
    return;
  }
  // Clearing the flag counts each return once, however many frames the lobby lasts.
  if (mInLevel) {
    mInLevel = false;
    ++nLevelsFought;
  }
  if (nLevelsFought < nLevelsFirst) return;
  if (auto* driver = gameObject()->GetComponent<AutoRunScript>()) driver->SetEnabled(false);
  LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoRun: in the town after " + std::to_string(nLevelsFought) +
                                      " levels; the unattended player takes over");
  engine().Destroy(gameObject());
}
