/*
 * Tracks the current view and passes requests on to forms; a destroyed view clears the handle only
 * if still current.
 */
#include "ui/UIView.h"

#include "ui/UIForm.h"

void UIView::_Awake() { _CurView = this; }

void UIView::_OnDestroy() {
  if (_CurView.Get() == this) _CurView.Reset();
}

void UIView::ShowForm(UIForm* fr, bool bModal, const FunctionParamSet* fps) {
  if (!fr) return;
  fr->IsModal = bModal;
  fr->DoShowUI(fps);
}

void UIView::HideForm(UIForm* fr) {
  if (fr) fr->DoHideUI(false);
}
