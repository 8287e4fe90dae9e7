#pragma once
// The unattended run's shop step: in its turn on the road, once no unlock announcement is on
// screen and the shop's table is in, it
// opens the town shop's first group as the shop screen's script does (its rows and price
// texts logged), buys one unit of the first row it can pay in premium currency, and, once the
// goods are in the bag, buys gold through the money panel's plus button and the purchase
// form's OK; the panel's rolling numbers are logged as they change. Goods that do not come
// within kRoadAnswerSeconds are logged and the gold still bought; a purchase form that does not
// open or a gold purchase not answered gives the step up. Kept across scene loads; main thread
// only.
#include <cstdint>
#include <memory>

#include "AutoRoad.h"
#include "actor/MainRoleNotifier.h"
#include "item/ItemPackage.h"
#include "platform/engine/Component.h"

class AutoShop : public engine::Component, public ItemPackage::Listener, public MainRoleNotifier::Listener {
 public:
  static constexpr int32_t kMall = 101, kGroup = 1;

  void OnItemAdd(const ItemPtr& it, int32_t oper) override { _Bought(it, oper); }
  void OnItemUpdate(const ItemPtr&, const ItemPtr& it, int32_t oper) override { _Bought(it, oper); }
  void OnItemDel(const ItemPtr&, int32_t) override {}
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  // In the town with the bag.
  bool Ready() const;
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void OnDestroy() override;

 private:
  // Each returns whether its request went out.
  bool _OpenShopAndBuy();
  bool _BuyGold(RoadRun& run);
  void _Bought(const ItemPtr& it, int32_t oper);

  // The listeners tell the answers only while they are awaited.
  enum class Awaiting { none, goods, gold };
  Awaiting mAwait = Awaiting::none;
  bool bAnswered = false;
  int32_t nGoods = 0;  // the item idx bought
  bool bListening = false;
};
