/*
 * Hands each change to the listeners within the call, so old records passed by pointer or
 * reference need to live only until it returns. A level change is first reported outside, with the
 * level read from the main role's own record, so that record must already be updated.
 */
#include "actor/MainRoleNotifier.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "item/ItemPackage.h"

void MainRoleNotifier::NotifyLevelChanged(int32_t nOld, int32_t nCur) {
  PlayerManager* players = PlayerManager::Cur();
  MainRole* me = players ? players->m_MainRole : nullptr;
  if (me && fnSetRoleData) {
    // Without the server callback the report still goes out with index 0 and an empty name, and
    // without a bag the balance is 0.
    auto [serverIdx, serverName] = fnCurGameServer ? fnCurGameServer() : std::pair<int32_t, std::string>{0, ""};
    const ItemPackage* bag = ItemPackage::Cur();
    fnSetRoleData("levelUp", std::to_string(me->i64ID()), me->mRoleInfo.name(), me->mRoleInfo.lvl(), serverIdx,
                  serverName, bag ? bag->GetYBNum() : 0, me->mRoleInfo.vip(), "");
  }
  lstListener.Notify([&](Listener& l) { l.OnLevelChange(nOld, nCur); });
}

void MainRoleNotifier::NotifyAttrUpdate(const Def::RoleAttr& oldAttr, const Def::RoleAttr& newAttr, int32_t nOldCombat,
                                        int32_t nCombat) {
  lstListener.Notify([&](Listener& l) { l.OnAttrChanged(oldAttr, newAttr, nOldCombat, nCombat); });
}

void MainRoleNotifier::NotifyCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) {
  lstListener.Notify([&](Listener& l) { l.OnCounterUpdate(oldCnt, cnt); });
}

void MainRoleNotifier::NotifyVipInfoUpdate(Player* /*player*/) {
  lstListener.Notify([&](Listener& l) { l.OnPlayerVipInfoChange(); });
}
