/*
 * Decides whether the button is visible by scanning the role event log up to the first matching
 * entry of the current day.
 */
#include "lobby/UILobbyMessageTipBtn.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "data/EventLogMgr.h"
#include "platform/engine/GameObject.h"

void UILobbyMessageTipBtn::Refresh() {
  const MainRole* me = PlayerManager::CurMainRole();
  const int64_t self = me ? me->i64ID() : 0;
  const int32_t today = DayOf(GameTime::CurServerTime());
  bool show = false;
  for (const Def::Event& e : EventLogMgr::Instance().lstRoleEvents()) {
    const int32_t ev = e.event();
    if (ev != EVENT_OPER_FLOWER && ev != EVENT_OPER_EGG && ev != EVENT_OPER_ARENA && ev != EVENT_BUDDY_ACCEPT) continue;
    // Without a main role self is 0 and nothing matches, so the button hides. Days compare by
    // number: stamp 107999 is day 0, 108000 is day 1.
    if (self != 0 && e.role_b() == self && DayOf(e.stamp()) == today) {
      show = true;
      break;
    }
  }
  // Must come before SetActive: it compares with the old state, so only a change is logged.
  if (show != gameObject()->activeSelf()) LogMgr::Log(LogMgr::LOG_UI, show ? "hud: message tip shows" : "hud: message tip hides");
  gameObject()->SetActive(show);
}
