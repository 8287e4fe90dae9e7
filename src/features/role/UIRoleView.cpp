#include "features/role/UIRoleView.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"

void UIRoleView::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  if (ItemPackage* bag = ItemPackage::Cur()) bag->AddListener(this);
  if (UIPackage* pkg = uiPackage.Get()) pkg->ShowItemList(true);
  if (UIPlayer3D* view = uiPlayer3D.Get()) view->ShowPlayerDirect(PlayerManager::CurMainRole(), false, false);
}

void UIRoleView::_OnHide() {
  if (ItemPackage* bag = ItemPackage::Cur()) bag->RemoveListener(this);
  if (UIPlayer3D* view = uiPlayer3D.Get()) view->ReleasePlayer();
  UIForm::_OnHide();
}

void UIRoleView::_BagChanged() {
  if (UIPackage* pkg = uiPackage.Get()) pkg->RefreshItemList();
}
