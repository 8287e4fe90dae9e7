#pragma once
// The unattended run's jewelry step: in its turn on the road, it opens the
// jewelry form from the hub, feeds a base stone into the base behind the worn ring, opens the
// grail form from the form's grail button and feeds the first orange piece, then sells the
// rank-1 jewelry with the one-key sell, each through the forms' own cells and buttons, logging
// every request and the answer it applied. A jewelry form that does not open gives the step up;
// an answer that does not come within kRoadAnswerSeconds is logged and the step goes on. Kept
// across scene loads; main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIEquipGrail;
class UIEquipJewelry;

class AutoJewelry : public engine::Component, public ItemOPNotifier::Listener {
 public:
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  bool Ready() const { return RoadInTown(); }
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Each returns whether its request went out.
  bool _Feed();
  bool _OpenGrail();
  bool _FeedGrail();
  bool _Sell();
  // Awaits the answer to the request just sent; whether it came and was granted.
  engine::Routine _Answer(RoadRun& run, std::string what, bool& granted);
  void _Ask(int32_t oper);
  void _Close();

  int32_t nWaitOper = 0;
  bool bAnswered = false;
  int32_t nAnswerCode = 0;
  int32_t nAnswerItems = 0;
  engine::Handle<UIEquipJewelry> mForm;
  engine::Handle<UIEquipGrail> mGrail;
};
