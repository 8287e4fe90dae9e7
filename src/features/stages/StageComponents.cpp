/*
 * Binds twelve component classes to name strings, among them social and sweep types that the stage
 * entry forms use along with their own.
 */
#include "features/stages/StageComponents.h"

#include "features/stages/UIBattleAutoPl.h"
#include "features/pve/UIBattleAutoReportNode.h"
#include "features/stages/UIPveNPCAndRewards.h"
#include "features/stages/UISelectBattle.h"
#include "features/stages/UISelectBattleDetail.h"
#include "features/stages/UISelectBattlePage.h"
#include "features/social/UIFriendInvite.h"
#include "features/social/UIFriendSelect.h"

void RegisterStageComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UISelectBattle>("UISelectBattle");
  reg.RegisterWithFields<UISelectBattlePage>("UISelectBattlePage");
  reg.RegisterWithFields<UISelectBattleBtn>("UISelectBattleBtn");
  reg.RegisterWithFields<UIStarBox>("UIStarBox");
  reg.RegisterWithFields<UISelectBattleDetail>("UISelectBattleDetail");
  reg.RegisterWithFields<UIPveNPCAndRewards>("UIPveNPCAndRewards");
  // This type's field list leaves out mParent, so a template does not supply it. Code has to set
  // it before use: without a parent that has a stage, the panel's sweep buttons do nothing beyond
  // the VIP check.
  reg.RegisterWithFields<UIBattleAutoPl>("UIBattleAutoPl");
  reg.RegisterWithFields<UIBattleAutoReportNode>("UIBattleAutoReportNode");
  reg.RegisterWithFields<UIFriendSelect>("UIFriendSelect");
  reg.RegisterWithFields<UIFriendSelectItem>("UIFriendSelectItem");
  reg.RegisterWithFields<UIFriendInvite>("UIFriendInvite");
  reg.RegisterWithFields<UIFriendInviteItem>("UIFriendInviteItem");
}
