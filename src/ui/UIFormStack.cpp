/*
 * Keeps the form history in a vector whose back is the newest entry, making room before each
 * append.
 */
#include "ui/UIFormStack.h"

#include "ui/UIForm.h"

void UIFormStack::Push(UIForm* fr) {
  if (!fr) return;
  // Entries of destroyed forms read as null and cannot equal fr, so they stay and still count
  // towards the limit.
  std::erase_if(lstForm, [fr](const engine::Handle<UIForm>& h) { return h.Get() == fr; });
  if (static_cast<int>(lstForm.size()) >= nMaxStack && !lstForm.empty()) lstForm.erase(lstForm.begin());
  lstForm.emplace_back(fr);
}

void UIFormStack::Pop() {
  if (!lstForm.empty()) lstForm.pop_back();
}

void UIFormStack::PopIfMatch(UIForm* fr) {
  if (fr && !lstForm.empty() && lstForm.back().Get() == fr) lstForm.pop_back();
}

UIForm* UIFormStack::GetTopForm() const { return lstForm.empty() ? nullptr : lstForm.back().Get(); }
