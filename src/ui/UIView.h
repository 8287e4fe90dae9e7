#pragma once
// The screen root of a scene: the engine component on the scene's UI root that knows the
// two anchors forms go under and decides how forms are shown, stacked and hidden there.
// The newest view is the current one (Cur) until it is destroyed. The base shows and hides
// forms directly and remembers nothing (the login and battle views); the town views keep
// form histories. The scene owns the view; main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class FunctionParamSet;
class UIForm;

class UIView : public engine::Component {
 public:
  static UIView* Cur() { return _CurView.Get(); }

  // Template fields: parents of ordinary and of modal forms (drawn above).
  engine::Transform* trAnchorForm = nullptr;
  engine::Transform* trAnchorFormModal = nullptr;

  virtual void ShowForm(UIForm* fr, bool bModal, const FunctionParamSet* fps);
  virtual void HideForm(UIForm* fr);
  virtual UIForm* GetActiveForm() { return nullptr; }
  virtual void HideAllForms() {}

 protected:
  // Overrides make this view current, as the base does, before their own work.
  virtual void _Awake();
  // Overrides call the base, which stops this view being current.
  virtual void _OnDestroy();

  void Awake() override { _Awake(); }
  void OnDestroy() override { _OnDestroy(); }

 private:
  static inline engine::Handle<UIView> _CurView;
};
