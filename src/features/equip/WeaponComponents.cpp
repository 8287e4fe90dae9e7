/*
 * Enters seven weapon components in the given registry, each under a string equal to its class
 * name. The compiler does not tie string to class, so renaming a class leaves the registered name
 * as it was until the string is changed too.
 */
#include "features/equip/WeaponComponents.h"

#include "features/equip/UIEquipWeapon.h"
#include "features/equip/UIEquipWeaponRecycle.h"
#include "features/equip/UIEquipWeaponStr.h"
#include "features/equip/UIEquipWeaponStrEx.h"
#include "features/equip/UIEquipWeaponUpGrade.h"
#include "features/equip/UIWeaponDevelop.h"

void RegisterWeaponComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UIEquipWeapon>("UIEquipWeapon");
  reg.RegisterWithFields<UIEquipWeaponRecycle>("UIEquipWeaponRecycle");
  reg.RegisterWithFields<UIEquipWeaponStr>("UIEquipWeaponStr");
  reg.RegisterWithFields<UIEquipWeaponStrExpensive>("UIEquipWeaponStrExpensive");
  reg.RegisterWithFields<UIEquipWeaponStrEx>("UIEquipWeaponStrEx");
  reg.RegisterWithFields<UIEquipWeaponUpGrade>("UIEquipWeaponUpGrade");
  reg.RegisterWithFields<UIWeaponDevelop>("UIWeaponDevelop");
}
