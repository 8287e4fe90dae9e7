// The hooks of the escort forms: the shop rows the carts come from, the main role's unit
// states the inspirations keep, and the hub marks that read the escort quest.
#include "app/Wiring.h"

#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "combat/Ustate.h"
#include "combat/UstateMgr.h"
#include "features/economy/ShopMgr.h"
#include "features/social/FlowerUtils.h"
#include "features/quest/TransportUtil.h"
#include "features/quest/UIInSpire.h"
#include "features/quest/UIRobbery.h"
#include "features/quest/UITransportDiary.h"
#include "features/quest/UITransportSelect.h"
#include "lobby/UILobbyFuncNotif.h"

namespace {
// Returns copies of the source rows, so the caller's list does not depend on the shop list
// afterwards. No shop list gives an empty vector, and entries that are null or have no source row
// are left out.
std::vector<Config::ItemMall::Item> MainShopRows() {
  std::vector<Config::ItemMall::Item> rows;
  if (const auto list = ShopMgr::Instance().Get())
    for (const auto& shit : list->lstShopItem)
      if (shit && shit->src) rows.push_back(*shit->src);
  return rows;
}
// Looks up the main role on each call instead of caching it. Null means there is no main role or
// it has no state manager, and both callers below check for it.
UstateMgr* MainRoleUstates() {
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  return me ? me->mUstateMgr : nullptr;
}
}  // namespace

void WireEscort() {
  UITransportSelect::fnMainShopItems = MainShopRows;
  UIRobbery::fnMainShopItems = MainShopRows;
  UITransportDiaryItem::fnGetEventTimeOfString = FlowerUtils::GetEventTimeOfString;
  // Without a main role the inspiration is dropped and the form is not told.
  UIInSpire::fnAddUstate = [](int32_t id, float dur, float str, int32_t overlap) {
    if (UstateMgr* m = MainRoleUstates()) m->AddUstate(id, dur, str, overlap, nullptr);
  };
  // Three outcomes: -1 when there is no state manager to ask, 0 when the state is not on the role,
  // otherwise the overlap count it was started with. A state started with overlap 2 gives 2.
  UIInSpire::fnUstateOverlap = [](int32_t id) -> int32_t {
    UstateMgr* m = MainRoleUstates();
    if (!m) return -1;
    const Ustate* us = m->Find(id);
    return us ? us->mStartParam.nOverlap : 0;
  };
  UILobbyFuncNotif::fnIsTransported = [] { return TransportUtil::isTransported(); };
  UILobbyFuncNotif::fnIsTransporting = [] { return TransportUtil::isTransporting(); };
}
