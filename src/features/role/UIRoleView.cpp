#include "features/role/UIRoleView.h"

void UIRoleView::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  if (ItemPackage* bag = ItemPackage::Cur()) bag->AddListener(this);
  if (UIPackage* pkg = uiPackage.Get()) pkg->ShowItemList(true);
}

void UIRoleView::_OnHide() {
  if (ItemPackage* bag = ItemPackage::Cur()) bag->RemoveListener(this);
  UIForm::_OnHide();
}

void UIRoleView::_BagChanged() {
  if (UIPackage* pkg = uiPackage.Get()) pkg->RefreshItemList();
}
