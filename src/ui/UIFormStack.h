#pragma once
// A bounded history of forms (oldest first, newest last, at most nMaxStack), kept by the
// town views for their ordinary and modal forms. Forgetting a form never hides it; a form
// destroyed while in the history reads as null. Owned by its view; main thread.
#include <vector>

#include "platform/engine/Object.h"

class UIForm;

class UIFormStack {
 public:
  std::vector<engine::Handle<UIForm>> lstForm;
  int nMaxStack = 3;

  // Moves a form already present to the newest place; drops the oldest beyond capacity.
  void Push(UIForm* fr);
  void Pop();
  // Removes the newest form only when it is `fr`.
  void PopIfMatch(UIForm* fr);
  UIForm* GetTopForm() const;
  void Clear() { lstForm.clear(); }
};
