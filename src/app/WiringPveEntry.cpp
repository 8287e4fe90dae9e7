// The PVE entry forms' reach above their area: the warning form's go-on, the mate
// invitation's fights and the PVE fight's mate, the crusade sweep's report.
#include <memory>
#include <optional>
#include <vector>

#include "app/Wiring.h"
#include "battle/Battle_PVE.h"
#include "battle/UIBattleResultWarnTip.h"
#include "features/pve/UIBattleAutoProcess.h"
#include "features/stages/UISelectBattleDetail.h"
#include "features/social/UIFriendInvite.h"
#include "lobby/UILobby.h"

void WirePveEntry() {
  UIBattleResultWarnTip::fnEnterBattleScene = [] {
    if (UISelectBattleDetail* d = UISelectBattleDetail::Instance()) d->EnterBattleScene();
  };
  UIFriendInvite::fnEnterElite = [] {
    if (UISelectBattleDetail* d = UISelectBattleDetail::Instance()) d->OnEnterBattle();
  };
  UIFriendInvite::fnSetMate = [](const std::optional<Def::Role>& role) { Battle_PVE::mCurFriend = role; };
  UILobby::fnAutoProcStartCrusadeSweep = [](UIForm* fr, const std::vector<std::shared_ptr<ItemContainer>>& lst,
                                            int32_t level) {
    if (auto* form = dynamic_cast<UIBattleAutoProcess*>(fr)) form->StartCrusadeSweep(lst, level);
  };
}
