#pragma once
// The list widget: sits on the parent object of a variable number of rows, clones rows
// from one template row, keeps every row it ever made, shows the first n and hides the
// rest, so that a list that shrinks and grows again reuses its rows (with their last
// contents). It never destroys a row on its own. After a change of the count it can ask
// the layout component on its object to place the rows again ("Reposition"). Rows clone
// through UICloneUtils, so the template must come from a screen template. Owned by its
// object; main thread.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

// The component a row carries; the row classes of the forms derive from it.
class UIListItem : public engine::Component {
 public:
  virtual int GetID() { return 0; }
  static void RegisterFields(engine::ComponentTypeBuilder<UIListItem>&) {}
};

class UIList : public engine::Component {
 public:
  std::vector<engine::Handle<UIListItem>> lstItems;
  engine::Handle<UIListItem> mDuplicateFrom;
  bool bAutoCallReposition = false;
  int nActiveCount = 0;

  int ActiveCount() const { return nActiveCount; }
  // Makes exactly nCount rows shown (a negative count counts as 0); fewer when rows run
  // out and no template can make more.
  void Duplicate(int nCount);
  UIListItem* DuplicateAppendOne();
  UIListItem* GetByIndex(int index) const { return At(index); }
  // Null outside 0 .. ActiveCount - 1.
  UIListItem* At(int index) const;
  UIListItem* GetLast() const;
  // The index of the first shown row on `comp`'s object; 0 when there is none.
  int IndexOf(const engine::Component* comp) const;
  // Destroys every row whose own active flag is off; the rows behind move up.
  void DestroyAllHiddenChild();

  static void RegisterFields(engine::ComponentTypeBuilder<UIList>& b) {
    b.Field("lstItems", &UIList::lstItems)
        .Field("mDuplicateFrom", &UIList::mDuplicateFrom)
        .Field("bAutoCallReposition", &UIList::bAutoCallReposition);
  }

 protected:
  void Awake() override;

 private:
  UIListItem* _DuplicateOne();
};
