#include "features/equip/UIEquipWeaponWash.h"

namespace {
// By handle: a destroyed form is no longer current.
engine::Handle<UIEquipWeaponWash> sWashInstance;
}

UIEquipWeaponWash* UIEquipWeaponWash::Current() { return sWashInstance.Get(); }
ItemBaseRow UIEquipWeaponWash::GetWashStone(const Item&) { return nullptr; }
void UIEquipWeaponWash::RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponWash>& b) {
  b.Field("lstTag", &UIForm::lstTag);
}
void UIEquipWeaponWash::OnBtnShowWash(const ItemPtr& mItem) {
  ShowSkill(std::dynamic_pointer_cast<WeaponItem>(mItem), nullptr);
}
void UIEquipWeaponWash::ShowSkill(const std::shared_ptr<WeaponItem>& skit, const std::shared_ptr<WeaponItem>&) {
  mWeaponItem = skit;
}
void UIEquipWeaponWash::OnWash() {}
void UIEquipWeaponWash::OnConfirm() {}
void UIEquipWeaponWash::OnCancel() {}
void UIEquipWeaponWash::OnConfirmBuy() {}
void UIEquipWeaponWash::OnCancelBuy() {}
void UIEquipWeaponWash::OnRule() {}
void UIEquipWeaponWash::OnClose() {}
void UIEquipWeaponWash::InvokeViewItem(UIItemButton*) {}
void UIEquipWeaponWash::OnEquipUpdate(const ItemPtr&, const ItemPtr&) {}
void UIEquipWeaponWash::OnItemAdd(const ItemPtr&, int32_t) {}
void UIEquipWeaponWash::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) {}
void UIEquipWeaponWash::OnItemDel(const ItemPtr&, int32_t) {}
void UIEquipWeaponWash::OnNumericChange(int32_t, int32_t, int32_t, int32_t) {}
void UIEquipWeaponWash::OnEnable() { sWashInstance = this; }
void UIEquipWeaponWash::OnDisable() {}
void UIEquipWeaponWash::OnDestroy() {}
bool UIEquipWeaponWash::ReceiveMessage(std::string_view, const widgets::MessageArg&) { return false; }
void UIEquipWeaponWash::_PlayEffect() {}
