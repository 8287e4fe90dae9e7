/*
 * Ties each item widget class to the text name under which screen templates ask for it. The names
 * are data, so the compiler cannot tell when a template and this list disagree; changing a string
 * here cuts off the templates that use it.
 */
#include "item/ItemComponents.h"

#include "item/UIAttrLines.h"
#include "item/UIGainAwards.h"
#include "item/UIHUDGainIcon.h"
#include "item/UIItemGainSrcPos.h"
#include "item/UIMessageTipReward.h"
#include "item/UITipSkillOpen.h"
#include "item/UIItemButton.h"
#include "item/UIItemListSelectPanel.h"
#include "item/UIItemSlot.h"
#include "item/UIPackage.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterItemComponents(engine::ComponentRegistry& reg) {
  // The class and the string are given separately and must be kept in step by hand. A new widget
  // needs its header above, since the registration is a template on the class, and its own line
  // here.
  reg.RegisterWithFields<UIItemButton>("UIItemButton");
  reg.RegisterWithFields<UIPackageItemButton>("UIPackageItemButton");
  reg.RegisterWithFields<UIRewardItemButton>("UIRewardItemButton");
  reg.RegisterWithFields<UIToggleItemButton>("UIToggleItemButton");
  reg.RegisterWithFields<UIItemSlot>("UIItemSlot");
  reg.RegisterWithFields<UIItemSlotAndEffect>("UIItemSlotAndEffect");
  reg.RegisterWithFields<UIItemListSelectPanel>("UIItemListSelectPanel");
  reg.RegisterWithFields<UIPackage>("UIPackage");
  reg.RegisterWithFields<UIAttrLine>("UIAttrLine");
  reg.RegisterWithFields<UIEquipAttrUpgradeLine>("UIEquipAttrUpgradeLine");
  reg.RegisterWithFields<UIEquipAttrValue>("UIEquipAttrValue");
  reg.RegisterWithFields<UIHUDGainIconNode>("UIHUDGainIconNode");
  reg.RegisterWithFields<UIHUDGainIcon>("UIHUDGainIcon");
  reg.RegisterWithFields<UIItemGainSrcPos>("UIItemGainSrcPos");
  reg.RegisterWithFields<UIGainAwards>("UIGainAwards");
  reg.RegisterWithFields<UIMessageTipReward>("UIMessageTipReward");
  reg.RegisterWithFields<UITipSkillOpen>("UITipSkillOpen");
}
