#pragma once
// The unattended run's shop step: in its turn on the road, once no unlock announcement is on
// screen and the shop's table is in, it
// opens the town shop's first group as the shop screen's script does (its rows and price
// texts logged), buys one unit of the first row it can pay in premium currency, and, once the
// goods are in the bag, buys gold through the money panel's plus button and the purchase
// form's OK; the panel's rolling numbers are logged as they change. An answer that never
// comes is given up after kRoadAnswerSeconds. Kept across scene loads; main thread only.
#include <cstdint>

#include "AutoRoad.h"
#include "actor/MainRoleNotifier.h"
#include "item/ItemPackage.h"
#include "platform/engine/Component.h"

class AutoShop : public engine::Component, public RoadTurn, public ItemPackage::Listener, public MainRoleNotifier::Listener {
 public:
  static constexpr int32_t kMall = 101, kGroup = 1;
  static constexpr float kSettleSeconds = 1.0f;  // after the item step, for the town's announcements

  void OnItemAdd(const ItemPtr& it, int32_t oper) override { _Bought(it, oper); }
  void OnItemUpdate(const ItemPtr&, const ItemPtr& it, int32_t oper) override { _Bought(it, oper); }
  void OnItemDel(const ItemPtr&, int32_t) override {}
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, buying, gold, done };
  void _OpenShopAndBuy();
  void _BuyGold();
  void _Bought(const ItemPtr& it, int32_t oper);

  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t nGoods = 0;  // the item idx bought
  bool bListening = false;
};
