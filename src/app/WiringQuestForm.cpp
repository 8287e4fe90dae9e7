#include "app/Wiring.h"

#include "battle/TowerMgr.h"
#include "features/pve/UISecretRoom.h"
#include "features/pve/UITeamPVEEntr.h"
#include "features/quest/SysTimerConf.h"

// The secret room form refreshes the tower state's room unit states; the team dungeon entry
// form reads its opening hours from the activity schedule.
void WireQuestForm() {
  UISecretRoom::fnRefreshSecertRoomUstate = [] { TowerMgr::Instance().RefreshSecertRoomUstate(); };
  UITeamPVEEntr::fnFindSysTimerBase = [](int32_t idx) { return SysTimerConf::Instance().FindSysTimerBase(idx); };
}
