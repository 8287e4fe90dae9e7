#pragma once
// Announces, once per server answer, a whole item operation with its gains, a list of gains
// or an item combination, after the answer's records were applied. Listeners are told in
// registration order over a snapshot of the list; all receive the same gain list. Process-wide
// single instance, main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "Msg/CombineItem.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "core/ListenerList.h"
#include "core/Singleton.h"
#include "item/ItemDef.h"

class Item;

class ItemOPNotifier : public Singleton<ItemOPNotifier> {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnItemCombine(const Msg::CombineItem::Res&) {}
    virtual void OnItemOper(const Msg::OperItems::Res&, const std::vector<ItemIdxNumPair>& /*lstDelta*/) {}
    virtual void OnGainItemList(const std::vector<ItemIdxNumPair>& /*lstDelta*/, int32_t /*oper*/) {}
    // An item request the server refused: nothing was applied, so a form waiting for its
    // answer may take presses again.
    virtual void OnItemOperRefused(const Msg::OperItems::Res& /*res*/) {}
    // A purchase or gain request ("Msg.GetItems") the server refused.
    virtual void OnGetItemsRefused(const Msg::GetItems::Res& /*res*/) {}
    // A wing or costume new in its slot in the hub, told before it is placed.
    virtual void OnItemNewInSlot(const std::shared_ptr<Item>& /*it*/, int32_t /*oper*/) {}
  };

  void AddListener(Listener* lsn) { lstListener.Add(lsn); }
  void RemoveListener(Listener* lsn) { lstListener.Remove(lsn); }
  void NotifyItemCombine(const Msg::CombineItem::Res& response);
  void NotifyGainList(const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper);
  void NotifyItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta);
  void NotifyItemOperRefused(const Msg::OperItems::Res& res);
  void NotifyGetItemsRefused(const Msg::GetItems::Res& res);
  void NotifyItemNewInSlot(const std::shared_ptr<Item>& it, int32_t oper);

  ListenerList<Listener> lstListener;
};

// Shows an item's name and count as a floating error text. Nothing in the client calls it.
class ItemOP {
 public:
  static void PrintItem(const Item* itm);
};
