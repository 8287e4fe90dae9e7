#pragma once
// The shop catalogue: the main shop list built from each delivered mall table, the listeners
// told of a new list, the price text of a row and the flag behind the shop's red dot.
// Process-wide (kept across logins, as the table is); main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "core/ListenerList.h"
#include "core/Singleton.h"
#include "features/economy/ShopItemList.h"

class ShopMgr : public Singleton<ShopMgr> {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnShopUpdate(int32_t id) = 0;
  };

  // The server-table holder of the mall table and the shop flag's raise on the mall variables.
  static void RegisterHolder();

  bool data_complete() const { return mMainShop != nullptr; }
  std::shared_ptr<ShopItemList> Get() const { return mMainShop; }
  // A list with id 0 replaces the main shop; every listener then hears the list's id.
  void AddShopItemList(std::shared_ptr<ShopItemList> list);

  // A listener added twice is told twice; Remove drops its first entry.
  void AddListener(Listener* ls) { lstListener.Add(ls); }
  void RemoveListener(Listener* ls) { lstListener.Remove(ls); }
  void RemoveAllListener() { lstListener.Clear(); }
  const std::vector<Listener*>& Listeners() const { return lstListener.Items(); }

  // Text 939 with price_a, else 940 with price_b, else 941.
  static std::string ShopItemPriceString(const ShopItem& shit);

  std::shared_ptr<ShopItemList> mMainShop;
  // News for the town's red dot: raised by the mall variables, cleared once the player looked.
  bool _shopUpdateflag = true;

 private:
  ListenerList<Listener, ListenerDuplicates::Kept, ListenerJoin::ThisNotice> lstListener;
};
