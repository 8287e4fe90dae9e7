/*
 * Forwards form requests to the current view, looked up anew on each call, so no view pointer is
 * held across a scene change. The plain and modal show calls differ just in the flag given to
 * ShowForm.
 */
#include "ui/UIFormManager.h"

#include "ui/UIForm.h"
#include "ui/UIFormEventNotifier.h"
#include "ui/UIView.h"

void UIFormManager::ShowUIForm(UIForm* fr, const FunctionParamSet* fps) {
  if (UIView* v = UIView::Cur(); v && fr) v->ShowForm(fr, false, fps);
}

void UIFormManager::ShowUIFormModal(UIForm* fr, const FunctionParamSet* fps) {
  if (UIView* v = UIView::Cur(); v && fr) v->ShowForm(fr, true, fps);
}

void UIFormManager::HideUIForm(UIForm* fr) {
  if (UIView* v = UIView::Cur(); v && fr) v->HideForm(fr);
}

void UIFormManager::HideAllForms() {
  if (UIView* v = UIView::Cur()) v->HideAllForms();
}

UIForm* UIFormManager::GetActiveForm() {
  UIView* v = UIView::Cur();
  return v ? v->GetActiveForm() : nullptr;
}

// The notifier holds raw listener pointers, so those from the previous scene must not stay in its
// list.
void UIFormManager::OnLevelWasLoaded(int /*level*/) { UIFormEventNotifier::Instance().RemoveAllListener(); }
