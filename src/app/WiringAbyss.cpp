#include "app/Wiring.h"

#include "battle/AbyssMgr.h"
#include "features/economy/ShopMgr.h"
#include "features/social/UIFriendInvite.h"
#include "features/stages/UISelectBattleAbyss.h"
#include "lobby/UILobbyFuncNotif.h"
#include "script/GameModule.h"

// The abyss form: the mate invitation's way back into its hard-mode entry, the shop entries
// its purchases name, the scripts' and the hub notices' view of the abyss status.
void WireAbyss() {
  UIFriendInvite::fnEnterAbyssHard = [] {
    if (UISelectBattleAbyss* form = UISelectBattleAbyss::Instance()) form->EnterPVEofHardMode();
  };
  UISelectBattleAbyss::fnMainShopEntryPos = [](int32_t mall, int32_t idx) -> std::optional<int32_t> {
    const auto shop = ShopMgr::Instance().Get();
    if (!shop) return std::nullopt;
    const auto entry = shop->GetByItemIdx(mall, idx);
    if (!entry || !entry->src) return std::nullopt;
    return entry->src->pos();
  };
  ScriptInterface::GameModule::fnAbyssMgr = [] { return lua::LuaValue::Object(&AbyssMgr::Instance()); };
  UILobbyFuncNotif::fnSecretCaveOpen = [] {
    const AbyssMgr::SecretCaveStatus st = AbyssMgr::Instance().GetSecretCaveStatus();
    return st.bActivated && st.nRemainTicket > 0;
  };
}
