#include "features/equip/UIEquipWeaponTransform.h"

void UIEquipWeaponTransform::RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponTransform>&) {}
std::vector<ItemBaseRow> UIEquipWeaponTransform::GetTargets(const Item&) { return {}; }
void UIEquipWeaponTransform::ShowWeaponTransformItem(const std::shared_ptr<WeaponItem>& weaponItem) {
  m_WeaponItem = weaponItem;
}
void UIEquipWeaponTransform::CallbackUpdateInfo(const std::shared_ptr<WeaponItem>&,
                                                const std::shared_ptr<WeaponItem>& newWeaponItem) {
  ShowWeaponTransformItem(newWeaponItem);
}
void UIEquipWeaponTransform::UpdateUIInfos(const std::shared_ptr<WeaponItem>&) {}
void UIEquipWeaponTransform::OnSelTarget(widgets::Toggle*) {}
void UIEquipWeaponTransform::UpdateSendOperIndex() {}
void UIEquipWeaponTransform::OnPressItem(UIItemButton*, bool) {}
void UIEquipWeaponTransform::OnTransformPressed() {}
void UIEquipWeaponTransform::OnShowDetails() {}
void UIEquipWeaponTransform::OnHideDetails() {}
void UIEquipWeaponTransform::PlayEffect() {}
void UIEquipWeaponTransform::OnItemOper(const Msg::OperItems::Res&, const std::vector<ItemIdxNumPair>&) {}
void UIEquipWeaponTransform::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) {}
void UIEquipWeaponTransform::OnEnable() {}
void UIEquipWeaponTransform::OnDisable() {}
bool UIEquipWeaponTransform::ReceiveMessage(std::string_view, const widgets::MessageArg&) { return false; }
