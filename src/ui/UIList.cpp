/*
 * Shows a requested number of rows, reusing hidden ones before cloning the template. nActiveCount
 * splits lstItems into the rows in use and the kept ones behind them; Duplicate moves that
 * boundary, and the lookups ignore what lies beyond it. Awake settles the template and the
 * starting count that Duplicate builds on.
 */
#include "ui/UIList.h"

#include <cstdio>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/widgets/Message.h"
#include "ui/UICloneUtils.h"

void UIList::Awake() {
  if (lstItems.empty() && !mDuplicateFrom) {
    if (transform()->childCount() > 0) {
      // With nothing assigned, the first child becomes the template if it carries a UIListItem. It
      // is hidden and does not join lstItems, so it is not counted as a row.
      mDuplicateFrom = transform()->GetChild(0)->gameObject()->GetComponent<UIListItem>();
      if (UIListItem* t = mDuplicateFrom.Get()) t->gameObject()->SetActive(false);
    }
    return;
  }
  // Rows placed on the template count as shown.
  if (!lstItems.empty() && !mDuplicateFrom) nActiveCount = static_cast<int>(lstItems.size());
  if (UIListItem* t = mDuplicateFrom.Get()) t->gameObject()->SetActive(false);
}

void UIList::Duplicate(int nCount) {
  if (nCount < 0) nCount = 0;
  int old = nActiveCount;
  if (old < nCount) {
    // _DuplicateOne raises nActiveCount itself and leaves it alone when no row can be made, so
    // only the shrinking branch sets the count here.
    for (int i = old; i < nCount; ++i) _DuplicateOne();
  } else if (nCount < old) {
    for (int i = old - 1; i >= nCount; --i)
      if (i < static_cast<int>(lstItems.size()))
        if (UIListItem* row = lstItems[static_cast<size_t>(i)].Get()) row->gameObject()->SetActive(false);
    nActiveCount = nCount;
  }
  // Sent once after the whole change, so the layout does not run for each row; an inactive list
  // sends nothing.
  if (nCount != old && bAutoCallReposition && gameObject()->activeInHierarchy())
    widgets::SendMessage(gameObject(), "Reposition", {}, true);
}

UIListItem* UIList::_DuplicateOne() {
  if (nActiveCount < static_cast<int>(lstItems.size())) {
    UIListItem* row = lstItems[static_cast<size_t>(nActiveCount)].Get();
    // The count advances even when the row's object is gone; otherwise the same dead entry would
    // block the rows behind it.
    ++nActiveCount;
    if (row) row->gameObject()->SetActive(true);
    return row;
  }
  UIListItem* tmpl = mDuplicateFrom.Get();
  if (!tmpl) return nullptr;
  engine::GameObject* src = tmpl->gameObject();
  engine::GameObject* go = UICloneUtils::Clone(src, transform());
  if (!go) return nullptr;
  go->SetActive(true);
  char suffix[16];
  // The number is the row's index in lstItems, so the fifth row's name ends in ":004".
  std::snprintf(suffix, sizeof suffix, ":%03d", static_cast<int>(lstItems.size()));
  go->SetName(src->name() + suffix);
  engine::Transform* tr = go->transform();
  tr->SetLocalPosition(src->transform()->localPosition());
  tr->SetLocalRotation(src->transform()->localRotation());
  tr->SetLocalScale(src->transform()->localScale());
  UIListItem* row = go->GetComponent<UIListItem>();
  if (!row) {
    // Without a UIListItem the clone cannot be tracked in lstItems, so it is removed instead of
    // staying as a stray child.
    engine().DestroyImmediate(go);
    return nullptr;
  }
  lstItems.emplace_back(row);
  nActiveCount = static_cast<int>(lstItems.size());
  return row;
}

UIListItem* UIList::DuplicateAppendOne() {
  Duplicate(nActiveCount + 1);
  return GetLast();
}

UIListItem* UIList::At(int index) const {
  if (index < 0 || index >= nActiveCount || index >= static_cast<int>(lstItems.size())) return nullptr;
  return lstItems[static_cast<size_t>(index)].Get();
}

UIListItem* UIList::GetLast() const { return nActiveCount > 0 ? At(nActiveCount - 1) : nullptr; }

int UIList::IndexOf(const engine::Component* comp) const {
  if (!comp) return 0;
  for (int i = 0; i < nActiveCount && i < static_cast<int>(lstItems.size()); ++i)
    if (UIListItem* row = lstItems[static_cast<size_t>(i)].Get(); row && row->transform() == comp->transform())
      return i;
  return 0;
}

void UIList::DestroyAllHiddenChild() {
  // Runs backwards so that erasing an entry does not shift those still to be visited. Entries
  // whose row is already gone are dropped too.
  for (size_t i = lstItems.size(); i-- > 0;) {
    UIListItem* row = lstItems[i].Get();
    if (row && row->gameObject()->activeSelf()) continue;
    if (row) engine().Destroy(row->gameObject());
    lstItems.erase(lstItems.begin() + static_cast<std::ptrdiff_t>(i));
  }
  nActiveCount = static_cast<int>(lstItems.size());
}
