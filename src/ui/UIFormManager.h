#pragma once
// The one way the rest of the client shows and hides forms: every call goes to the current
// view (UIView::Cur); without one, requests are dropped and queries give null, and a null
// form is ignored. Created by the process root's set-up and reached through Cur(); main thread.
class FunctionParamSet;
class UIForm;

class UIFormManager {
  static inline UIFormManager* sCur = nullptr;

 public:
  // The process's form manager, set by its owner (the process root); null before set-up.
  static UIFormManager* Cur() { return sCur; }
  static void SetCur(UIFormManager* fm) { sCur = fm; }

  void ShowUIForm(UIForm* fr, const FunctionParamSet* fps = nullptr);
  void ShowUIFormModal(UIForm* fr, const FunctionParamSet* fps = nullptr);
  void HideUIForm(UIForm* fr);
  void HideAllForms();
  UIForm* GetActiveForm();
  // After every scene load: the views of the new scene register again.
  void OnLevelWasLoaded(int level);
};
