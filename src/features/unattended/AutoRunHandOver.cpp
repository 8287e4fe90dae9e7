#include "features/unattended/AutoRunHandOver.h"

#include "core/LogMgr.h"
#include "features/unattended/AutoRunScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

void AutoRunHandOver::Update() {
  if (engine().scenes().GetActiveScene().name != "Lobby") return;
  if (auto* driver = gameObject()->GetComponent<AutoRunScript>()) driver->SetEnabled(false);
  LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoRun: in the town; the unattended player takes over");
  engine().Destroy(gameObject());
}
