#pragma once
// The one way the rest of the client shows and hides forms: every call goes to the current
// view (UIView::Cur); without one, requests are dropped and queries give null, and a null
// form is ignored. Created by GameSystem's set-up and kept for the process in
// GameSystem::Instance().mUIFormManager; main thread.
class FunctionParamSet;
class UIForm;

class UIFormManager {
 public:
  void ShowUIForm(UIForm* fr, const FunctionParamSet* fps = nullptr);
  void ShowUIFormModal(UIForm* fr, const FunctionParamSet* fps = nullptr);
  void HideUIForm(UIForm* fr);
  void HideAllForms();
  UIForm* GetActiveForm();
  // After every scene load: the views of the new scene register again.
  void OnLevelWasLoaded(int level);
};
