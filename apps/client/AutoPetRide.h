#pragma once
// The unattended run's pet and mount step: in its turn on the road, it opens
// the pet feeding page, taps the first food slot the bag fills (the page sends the feeding,
// Msg.OperItems.Req 200214), closes the page on the answer, then takes the worn mount off (as
// the equipment form would, Msg.OperItems.Req 200302), so the role rides into the town and
// walks on after. Each request and answer is logged; an answer that never comes is given up
// after kRoadAnswerSeconds. Kept across scene loads; main thread only.
#include <cstdint>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIPetFeed;

class AutoPetRide : public engine::Component, public RoadTurn, public ItemOPNotifier::Listener {
 public:

  void OnItemCombine(const Msg::CombineItem::Res&) override {}
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, feed, feeding, dismount, dismounting, done };
  void _Feed();
  void _Dismount();
  void _ClosePage();

  Stage mStage = Stage::wait;
  float mTime = 0;
  engine::Handle<UIPetFeed> mPage;
};
