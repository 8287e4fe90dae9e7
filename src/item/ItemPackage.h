#pragma once
// The bag of the main role, owned by the Client and kept for the process (emptied without
// notices on return to login). Listeners hear every add, update and delete; items of item
// class 5 (currencies and counters) only as numeric changes. A fight badge entering the bag
// while the main role wears none is armed at once, one request per badge until the arm
// answer comes. Listeners are told over a snapshot of the list. Main thread only.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/ListenerList.h"
#include "item/ItemContainer.h"

class ItemPackage : public ItemContainer {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnItemAdd(const ItemPtr& it, int32_t oper) = 0;
    virtual void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) = 0;
    virtual void OnItemDel(const ItemPtr& it, int32_t oper) = 0;
    virtual void OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) = 0;
  };

  ItemPackage();
  ~ItemPackage() override;
  ItemPackage(const ItemPackage&) = delete;
  ItemPackage& operator=(const ItemPackage&) = delete;

  // The client's bag (the last one made); null without a client.
  static ItemPackage* Cur() { return sCur; }

  void AddListener(Listener* ls) { lstListener.Add(ls); }
  void RemoveListener(Listener* ls) { lstListener.Remove(ls); }
  void RemoveAllListener() { lstListener.Clear(); }

  using ItemContainer::AddUpdateItem;
  bool AddUpdateItem(ItemPtr add_item, bool bNotify, int32_t oper);
  void Clear() override;
  // The arm request of a badge was answered: a badge may be armed again.
  // An arm answer carrying records lets only their badges be asked for again; one without
  // (a refusal) cannot name its request, so it lets every badge be asked for again.
  void OnArmAnswered(const std::vector<int64_t>& lstAnsweredIds);

  void ClearFreshAddItems() { lstFreshAdd.clear(); }
  std::vector<ItemPtr> GetItemListAllItemClass() const;
  std::vector<ItemPtr> GetGemListForPackage() const;
  ItemPtr GetGemItemBySubClassAndRank(int32_t subclass, int32_t rank) const;
  std::vector<ItemPtr> GetAtlasItemListForPackage() const;
  ItemPtr GetAtlasItemByIdx(int32_t idx) const;
  ItemPtr GetTitleByIdx(int32_t idx) const;
  ItemPtr GetDressByIdx(int32_t idx) const;
  ItemPtr GetWashItemByIdx(int32_t idx) const;
  std::vector<ItemPtr> GetWingsByIdx(int32_t idx) const;
  std::vector<ItemPtr> GetWings() const;
  ItemPtr GetAAvaliableItemForType(int32_t nItemCls) const;
  std::string GetGoldNumDisplayShort() const;
  static std::string GetNumDisplayShort(int32_t num);

  int32_t GetGoldNum() const { return GetItemNum(501001); }
  int32_t GetYBNum() const { return GetItemNum(501002); }
  int32_t GetPetNum() const { return GetItemNum(501002); }
  int32_t GetTicket() const { return GetItemNum(203028); }
  int32_t GetEnergyNum() const { return GetItemNum(502002); }
  int32_t GetAromaNum() const { return GetItemNum(502005); }
  int32_t GetJingPoNum() const { return GetItemNum(201001); }
  int32_t GetYuanShenYinzhangNum() const { return GetItemNum(203020); }
  int32_t GetLinShiItemANum() const { return GetItemNum(203456); }
  int32_t GetLinShiItemTWONum() const { return GetItemNum(203457); }
  int32_t GetLinShiItemTREENum() const { return GetItemNum(203458); }
  int32_t GetLinShiItemBNum() const { return GetItemNum(203459); }
  int32_t GetLinShiItemCNum() const { return GetItemNum(203460); }
  int32_t GetLinShiItemDNum() const { return GetItemNum(203461); }
  int32_t GetLinShiItemENum() const { return GetItemNum(203462); }
  int32_t GetLinShiItemFNum() const { return GetItemNum(203463); }
  int32_t GetGuildExpNum() const { return GetItemNum(502007); }
  int32_t GetGuildMeritNum() const { return GetItemNum(502006); }
  int32_t GetShenShiNum() const { return GetItemNum(202005); }

  ListenerList<Listener> lstListener;
  std::vector<ItemPtr> lstFreshAdd;
  // Badges whose arm request is out.
  std::set<int64_t> setArmPending;

 protected:
  void _OnItemAdd(const ItemPtr& it) override { _OnItemAdd(it, 0); }
  void _OnItemUpdate(const ItemPtr& itold, const ItemPtr& it) override { _OnItemUpdate(itold, it, 0); }
  void _OnItemDelete(const ItemPtr& it) override { _OnItemDelete(it, 0); }

 private:
  void _OnItemAdd(const ItemPtr& it, int32_t oper);
  void _OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper);
  void _OnItemDelete(const ItemPtr& it, int32_t oper);
  void _AutoArm(const ItemPtr& it);

  static inline ItemPackage* sCur = nullptr;
};
