/*
 * Enters nine wing and costume components in the given registry, each under a string equal to its
 * class name. Several classes share a header with a related form, so the list of includes is
 * shorter than the list of registrations.
 */
#include "features/equip/WingComponents.h"

#include "features/equip/UIDressDetail.h"
#include "features/equip/UIEquipDress.h"
#include "features/equip/UIEquipWind.h"
#include "features/equip/UIEquipWingStr.h"
#include "features/equip/UIWingDetail.h"

void RegisterWingComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UIEquipWind>("UIEquipWind");
  reg.RegisterWithFields<UIEquipWingBtn>("UIEquipWingBtn");
  reg.RegisterWithFields<UIWingDetail>("UIWingDetail");
  reg.RegisterWithFields<UIEquipWingStr>("UIEquipWingStr");
  reg.RegisterWithFields<UIUnUseWings>("UIUnUseWings");
  reg.RegisterWithFields<UIEquipDress>("UIEquipDress");
  reg.RegisterWithFields<UIEquipDressBtn>("UIEquipDressBtn");
  reg.RegisterWithFields<UIDressDetail>("UIDressDetail");
  reg.RegisterWithFields<UIRoleDressed>("UIRoleDressed");
}
