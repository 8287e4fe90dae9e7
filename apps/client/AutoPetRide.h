#pragma once
// The unattended run's pet and mount step: in its turn on the road, it opens
// the pet feeding page, taps the first food slot the bag fills (the page sends the feeding,
// Msg.OperItems.Req 200214), closes the page on the answer, then takes the worn mount off (as
// the equipment form would, Msg.OperItems.Req 200302), so the role rides into the town and
// walks on after. Each request and answer is logged; an answer that does not come within
// kRoadAnswerSeconds is logged and the step goes on. Kept across scene loads; main thread only.
#include <cstdint>
#include <memory>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIPetFeed;

class AutoPetRide : public engine::Component, public ItemOPNotifier::Listener {
 public:
  void OnItemCombine(const Msg::CombineItem::Res&) override {}
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  bool Ready() const { return RoadInTown(); }
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Each returns whether its request went out.
  bool _Feed();
  bool _Dismount();
  void _ClosePage();

  // The listener tells the answers only while they are awaited.
  enum class Awaiting { none, feed, dismount };
  Awaiting mAwait = Awaiting::none;
  bool bAnswered = false;
  engine::Handle<UIPetFeed> mPage;
};
