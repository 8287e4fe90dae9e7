#include "item/ItemLuaBinding.h"

#include "item/EquipItem.h"
#include "item/Item.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "platform/lua/LuaClass.h"

void ItemLuaBinding::DescribeClasses() {
  lua::Class<Item>("Item")
      .ReadOnly("id", [](Item& it) { return it.src.id(); })
      .ReadOnly("idx", [](Item& it) { return it.src.idx(); })
      .ReadOnly("lvl", [](Item& it) { return it.src.lvl(); })
      .ReadOnly("stack", [](Item& it) { return it.src.stack(); });
  lua::Class<EquipItem>("EquipItem").Base<Item>();
  lua::Class<SkillItem>("SkillItem").Base<Item>();
  // The rules the item forms and the hub ask, under their own names. The skill steps answer
  // their reason text ("" when the step passes).
  using U = PlayerItemUtils;
  lua::Class<U>("PlayerItemUtils")
      .Static("GetItemNum", [](int idx, bool bIncludeEquip) { return U::GetItemNum(idx, bIncludeEquip); })
      .Static("CheckHaveItem", [](int idx, int num) { return U::CheckHaveItem(idx, num); })
      .Static("IsFieldEquipAddStar", [](int field) { return U::IsFieldEquipAddStar(field); })
      .Static("MainRoleDelItem", [](int64_t id, bool bNotify, int oper) { U::MainRoleDelItem(id, bNotify, oper); })
      .Static("GetItemListOfSubclass", [](int subclass) { return U::GetItemListOfSubclass(subclass); })
      .Static("GetItemListOfSubclassGift", [](int subclass) { return U::GetItemListOfSubclassGift(subclass); })
      .Static("GetStuffListOfSubclass", [](int subclass) { return U::GetStuffListOfSubclass(subclass); })
      .Static("GetItemPart", [](int subClass, int idx) { return U::GetItemPart(subClass, idx); })
      .Static("getPercent", [](int a, int b) { return U::getPercent(a, b); })
      .Static("getStatusGuideThreeStarReward", [] { return U::getStatusGuideThreeStarReward(); })
      .Static("CheckItemGetMethodIgnorePVE", [](int idx) { return U::CheckItemGetMethodIgnorePVE(idx); })
      .Static("EquipCanStrengthen", [](EquipItem* it) { return U::EquipCanStrengthen(it); })
      .Static("EquipItemGetFirstUpgradeLevel", [](EquipItem* it) { return U::EquipItemGetFirstUpgradeLevel(it); })
      .Static("EquipCanPromote", [](EquipItem* it, bool bIgnoreCost) { return U::EquipCanPromote(it, bIgnoreCost); })
      .Static("EquipCanUpQuality", [](EquipItem* it) { return U::EquipCanUpQuality(it); })
      .Static("EquipCanUpStar", [](EquipItem* it) { return U::EquipCanUpStar(it); })
      .Static("GetCanStrengthTimes",
              [](EquipItem* it) {
                std::string reason;
                return U::GetCanStrengthTimes(it, reason);
              })
      .Static("CheckEquipRecommanded", [](EquipItem* it) { return U::CheckEquipRecommanded(it); })
      .Static("CheckAnyEquipRecommanded", [] { return U::CheckAnyEquipRecommanded(); })
      .Static("EquipItemGetCombat", [](EquipItem* it) { return U::EquipItemGetCombat(it); })
      .Static("EquipItemRankAddAttrR", [](int rank) { return U::EquipItemRankAddAttrR(rank); })
      .Static("SkillCanLvlUp",
              [](SkillItem* sk) {
                std::string reason;
                U::SkillCanLvlUp(sk, reason);
                return reason;
              })
      .Static("SkillCanUpStar",
              [](SkillItem* sk) {
                std::string reason;
                U::SkillCanUpStar(sk, reason);
                return reason;
              })
      .Static("SkillCanActivate", [](int idx) { return U::SkillCanActivate(idx); })
      .Static("GetSkillIndexBySkMtrl", [](int idx) { return U::GetSkillIndexBySkMtrl(idx); })
      .Static("GetSkillIdxReadyToActivate", [] { return U::GetSkillIdxReadyToActivate(); })
      .Static("GetSkillsReadyToUpstar", [] { return U::GetSkillsReadyToUpstar(); })
      .Static("GetSkillsReadyToLvlUp", [] { return U::GetSkillsReadyToLvlUp(); })
      .Static("HasComboSkillToEquip", [] { return U::HasComboSkillToEquip(); })
      .Static("GetSkillMtrlMaxNumForCombineOrUpStar",
              [](int idx) { return U::GetSkillMtrlMaxNumForCombineOrUpStar(idx); })
      .Static("GetFirstInactiveHighRankSkill", [] { return U::GetFirstInactiveHighRankSkill(); });
}

void ItemLuaBinding::Publish(lua::LuaState* ls) {
  DescribeClasses();
  if (ls) ls->PublishClass(lua::ClassInfoOf<PlayerItemUtils>());
}
