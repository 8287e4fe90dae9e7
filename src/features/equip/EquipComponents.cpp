/*
 * Ties each equipment form, panel and widget type to the string it is registered under. The
 * strings repeat the class names, so renaming a class means deciding whether its registered name
 * may change with it.
 */
#include "features/equip/EquipComponents.h"

#include "features/equip/UIEquip.h"
#include "features/equip/UIEquipGrail.h"
#include "features/equip/UIEquipJewelry.h"
#include "features/equip/UIGrail.h"
#include "features/equip/UIJewelryItemButton.h"
#include "features/equip/UIEquipListPl.h"
#include "features/equip/UIEquipOpSwitch.h"
#include "features/equip/UIEquipPromote.h"
#include "features/equip/UIEquipSlotListPanel.h"
#include "features/equip/UIEquipStrengthen.h"
#include "features/equip/UIRoleEquipPl.h"
#include "features/equip/UIEquipItemAwaken.h"
#include "features/equip/UIEquipWeaponAwaken.h"
#include "features/equip/UIEquipWeaponRefine.h"
#include "features/equip/UIEquipWeaponTransform.h"
#include "features/equip/UIEquipWeaponWash.h"

void RegisterEquipComponents(engine::ComponentRegistry& reg) {
  // The weapon development panels: awaken, refine, transform and the wash form.
  reg.RegisterWithFields<UIEquipWeaponAwaken>("UIEquipWeaponAwaken");
  reg.RegisterWithFields<UIEquipWeaponRefine>("UIEquipWeaponRefine");
  reg.RegisterWithFields<UIEquipWeaponTransform>("UIEquipWeaponTransform");
  reg.RegisterWithFields<UIEquipWeaponWash>("UIEquipWeaponWash");
  reg.RegisterWithFields<UIEquipItemAwaken>("UIEquipItemAwaken");
  reg.RegisterWithFields<UIRoleEquipPl>("UIRoleEquipPl");
  // The slot type has no header of its own name in the includes; it comes in through one of the
  // listed ones, as do UIEquipTypeBtn, UIEquipSlot and UIJewelryStrongItemButton. Removing an
  // include that looks spare can therefore break one of these lines.
  reg.RegisterWithFields<UIRoleEquipSlot>("UIRoleEquipSlot");
  reg.RegisterWithFields<UIEquipStrengthen>("UIEquipStrengthen");
  reg.RegisterWithFields<UIEquipListPl>("UIEquipListPl");
  reg.RegisterWithFields<UIEquipTypeBtn>("UIEquipTypeBtn");
  reg.RegisterWithFields<UIEquipSlotListPanel>("UIEquipSlotListPanel");
  reg.RegisterWithFields<UIEquipSlot>("UIEquipSlot");
  reg.RegisterWithFields<UIEquipOpSwitch>("UIEquipOpSwitch");
  reg.RegisterWithFields<UIEquipPromote>("UIEquipPromote");
  // The form class is registered on its own line beside the panels and slots; no line here
  // registers another type on its behalf, so a new widget needs its own entry.
  reg.RegisterWithFields<UIEquip>("UIEquip");
  reg.RegisterWithFields<UIEquipJewelry>("UIEquipJewelry");
  reg.RegisterWithFields<UIJewelryItemButton>("UIJewelryItemButton");
  reg.RegisterWithFields<UIJewelryStrongItemButton>("UIJewelryStrongItemButton");
  reg.RegisterWithFields<UIGrail>("UIGrail");
  reg.RegisterWithFields<UIEquipGrail>("UIEquipGrail");
}
