/*
 * Adds up the frame time while the award popup shows without a break in the town, and closes it at
 * kShownSeconds.
 */
#include "AutoGains.h"

#include <string>

#include "AutoPlay.h"
#include "core/LogMgr.h"
#include "item/UIGainAwards.h"
#include "lobby/Lobby.h"
#include "platform/engine/Engine.h"

void AutoGains::Update() {
  UIGainAwards* ga = UIGainAwards::Cur();
  // While the play driver drives, it closes the popup itself.
  if (PlayDriverLive() || !Lobby::UI() || !ga || !ga->gameObject()->activeInHierarchy()) {
    // One hidden frame restarts the count.
    fShown = 0;
    return;
  }
  fShown += engine().time().deltaTime;
  if (fShown < kShownSeconds) return;
  // A following batch gets its full time again.
  fShown = 0;
  ga->OnHideUI();
  ++nClosed;
  LogMgr::Log(LogMgr::LOG_SYSTEM, "Close UIGainAwards (" + std::to_string(nClosed) + " so far)");
}
