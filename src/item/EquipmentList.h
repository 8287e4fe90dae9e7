#pragma once
// The worn equipment of one character: the items with a non-zero equipment field. Listeners
// hear each change as (old, new): none old when put on, none new when taken off. Listeners are
// told over a snapshot of the list. Owned by its character, main thread only.
#include <cstdint>

#include "core/ListenerList.h"
#include "item/ItemContainer.h"

class EquipmentList : public ItemContainer {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) = 0;
  };

  void AddListener(Listener* ls) { lstListener.Add(ls); }
  void RemoveListener(Listener* ls) { lstListener.Remove(ls); }
  void RemoveAllListener() { lstListener.Clear(); }
  // The first item worn in that field.
  ItemPtr GetEquipByField(int32_t eq_type) const;

  ListenerList<Listener> lstListener;

 protected:
  void _OnItemAdd(const ItemPtr& it) override;
  void _OnItemUpdate(const ItemPtr& itold, const ItemPtr& it) override;
  void _OnItemDelete(const ItemPtr& it) override;
};
