// The hooks of the item rules (item).
#include "app/Wiring.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/SkillConfMgr.h"
#include "app/Client.h"
#include "item/DungeonConf.h"
#include "item/ItemConfRegistry.h"
#include "item/ItemGroupConfMgr.h"
#include "item/ItemLuaBinding.h"
#include "item/ItemProMgr.h"
#include "login/LoginPreload.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"

// The item rules reach the main role, its worn equipment and skills, and the skill tables.
void WireItems() {
  auto mainRole = []() -> MainRole* {
    return PlayerManager::CurMainRole();
  };
  PlayerItemUtils::fnMainRoleInfo = [mainRole]() -> const Def::Role* {
    MainRole* me = mainRole();
    return me ? &me->mRoleInfo : nullptr;
  };
  PlayerItemUtils::fnMainRoleEquipList = [mainRole]() -> EquipmentList* {
    MainRole* me = mainRole();
    return me ? me->mEquipList.get() : nullptr;
  };
  PlayerItemUtils::fnSkillAddUpdate = [mainRole](const ItemPtr& it, bool bNotify) {
    if (MainRole* me = mainRole(); me && me->mSkills) me->mSkills->AddUpdate(it, bNotify);
  };
  PlayerItemUtils::fnSkillDel = [mainRole](int64_t id) {
    MainRole* me = mainRole();
    if (!me || !me->mSkills) return;
    if (ItemPtr sk = me->mSkills->FindById(id)) me->mSkills->DelItem(sk);
    if (ItemPtr dup = me->mSkills->GetRedundantSkillByID(id)) me->mSkills->DelItem(dup);
  };
  SkillItem::fnGetSkillAttr = [](int32_t idx, int32_t lvl, int32_t star) {
    return SkillConfMgr::Instance().GetSkillAttr(idx, lvl, star);
  };
  // The detail row shares its table's life, so a redelivery leaves the item's row valid.
  SkillItem::fnGetSkillDetailConf = [](int32_t idx) -> SkillItem::DetailRow {
    const SkillConfMgr& conf = SkillConfMgr::Instance();
    const Config::AbilityDetail::Item* row = conf.GetSkillDetailConf(idx);
    return row ? SkillItem::DetailRow(conf.mAbilityDetail, row) : nullptr;
  };
  RegisterItemConfHolders();
  // The login's loading step waits for these holders' own completeness too.
  LoginPreload::RegisterComplete("ItemExpMgr", [] { return ItemExpMgr::Instance().data_complete(); });
  LoginPreload::RegisterComplete("ItemGroupConfMgr", [] { return ItemGroupConfMgr::Instance().data_complete(); });
  LoginPreload::RegisterComplete("DungeonConf", [] { return DungeonConf::Instance().data_complete(); });
  LoginPreload::fnDungeonAfterDataComplete = [] { DungeonConf::Instance().AfterDataComplete(); };
  ItemLuaBinding::DescribeClasses();  // the hub's item openers hand items to Lua
}
