#include "features/equip/UIEquipWeaponAwaken.h"

void UIEquipWeaponAwaken::RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponAwaken>&) {}
void UIEquipWeaponAwaken::ShowWeaponAwaken(const std::shared_ptr<WeaponItem>& weaponItem, const std::string& name) {
  nameStr = name;
  m_WeaponItem = weaponItem;
}
void UIEquipWeaponAwaken::ShowItemAwaken(const ItemPtr& item, const std::string& name) {
  ShowWeaponAwaken(std::dynamic_pointer_cast<WeaponItem>(item), name);
}
void UIEquipWeaponAwaken::UpdateTheMaterialAndTheCost(const std::shared_ptr<WeaponItem>&) {}
void UIEquipWeaponAwaken::OnAwakenPressed() {}
void UIEquipWeaponAwaken::OnContinueAwaken() {}
void UIEquipWeaponAwaken::OnCloseTheMessageBox() {}
void UIEquipWeaponAwaken::OnShowDetails() {}
void UIEquipWeaponAwaken::OnCloseDetails() {}
void UIEquipWeaponAwaken::InvokeViewItem(UIItemButton*) {}
void UIEquipWeaponAwaken::OnEquipUpdate(const ItemPtr&, const ItemPtr&) {}
void UIEquipWeaponAwaken::OnItemOper(const Msg::OperItems::Res&, const std::vector<ItemIdxNumPair>&) {}
void UIEquipWeaponAwaken::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) {}
int32_t UIEquipWeaponAwaken::AwakenIncrease(const Item&) { return 0; }
void UIEquipWeaponAwaken::OnEnable() {}
void UIEquipWeaponAwaken::OnDisable() {}
bool UIEquipWeaponAwaken::ReceiveMessage(std::string_view, const widgets::MessageArg&) { return false; }
void UIEquipWeaponAwaken::GetTheCountOfWeaponOnEquiped() {}
void UIEquipWeaponAwaken::GetTheValueOfAwaken(const std::shared_ptr<WeaponItem>&) {}
void UIEquipWeaponAwaken::GetSendProtoItem() {}
