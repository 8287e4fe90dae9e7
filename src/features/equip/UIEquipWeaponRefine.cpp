#include "features/equip/UIEquipWeaponRefine.h"

void UIEquipWeaponRefine::RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponRefine>&) {}
void UIEquipWeaponRefine::ShowWeaponRefine(const std::shared_ptr<WeaponItem>& weaponItem) { m_WeaponItem = weaponItem; }
void UIEquipWeaponRefine::CallbackUpgradeItem(const std::shared_ptr<WeaponItem>&,
                                              const std::shared_ptr<WeaponItem>& newWeaponItem) {
  ShowWeaponRefine(newWeaponItem);
}
void UIEquipWeaponRefine::UpdateUIInfos() {}
void UIEquipWeaponRefine::OnRefinePressed() {}
void UIEquipWeaponRefine::OnShowDetailsInfo() {}
void UIEquipWeaponRefine::OnHideDetailsInfo() {}
void UIEquipWeaponRefine::InvokeViewItem(UIItemButton*) {}
void UIEquipWeaponRefine::ScrollToCurLevel() {}
void UIEquipWeaponRefine::OnItemOper(const Msg::OperItems::Res&, const std::vector<ItemIdxNumPair>&) {}
void UIEquipWeaponRefine::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) {}
void UIEquipWeaponRefine::OnEnable() {}
void UIEquipWeaponRefine::OnDisable() {}
bool UIEquipWeaponRefine::ReceiveMessage(std::string_view, const widgets::MessageArg&) { return false; }
void UIEquipWeaponRefine::GetTheCountOfWeaponOnEquiped() {}
void UIEquipWeaponRefine::GetTheValueOfRefine(const std::shared_ptr<WeaponItem>&) {}
void UIEquipWeaponRefine::GetSendProtoItem() {}
