#include "app/Wiring.h"

#include "battle/TowerMgr.h"
#include "features/pve/UISecretRoom.h"
#include "features/pve/UITeamPVEEntr.h"
#include "features/quest/SysTimerConf.h"
#include "features/quest/UIQuest.h"
#include "features/stages/UISelectBattlePage.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"

// The secret room form refreshes the tower state's room unit states; the team dungeon entry
// form reads its opening hours from the activity schedule; the quest form's activity boxes are
// the stage form's star-box widgets.
void WireQuestForm() {
  UISecretRoom::fnRefreshSecertRoomUstate = [] { TowerMgr::Instance().RefreshSecertRoomUstate(); };
  UITeamPVEEntr::fnFindSysTimerBase = [](int32_t idx) { return SysTimerConf::Instance().FindSysTimerBase(idx); };
  UIQuest::fnShowBoxInfo = [](engine::GameObject* box, const RoleQuest* q, int32_t need, int32_t index, int32_t held) {
    UIStarBox* widget = box ? box->GetComponent<UIStarBox>() : nullptr;
    if (widget) widget->ShowBoxInfo(q, box->GetComponent<widgets::Button>(), need, index, held);
  };
}
