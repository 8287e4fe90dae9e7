#pragma once
// The unattended run's wing and costume step: in its turn on the road, once no town form is
// open, it opens the wing form from the hub, tells the wings and the spares, fuses the spares,
// wears an owned wing, takes it off and wears it again, then opens the costume form, tells the
// costumes' statuses and wears the owned costume, each by the forms' own operations, logging
// every request and the answer it applied. A form that does not open or a costume's wear not
// answered within kRoadAnswerSeconds gives the step up; another answer that does not come is
// logged and the step goes on. Kept across scene loads.
#include <cstdint>
#include <memory>
#include <string>

#include "AutoRoad.h"
#include "actor/MainRoleNotifier.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIEquipWind;
class UIEquipDress;

class AutoWings : public engine::Component, public ItemOPNotifier::Listener, public MainRoleNotifier::Listener {
 public:
  void OnItemCombine(const Msg::CombineItem::Res&) override {}
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  bool Ready() const { return RoadInTown(); }
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // The answer the step waits for, which the listeners count.
  enum class Awaiting { none, fuse, counter };
  void _TellWings();
  // Each returns whether its request went out.
  bool _Fuse();
  bool _Wear();
  bool _TakeOff();
  bool _WearDress(RoadRun& run);
  void _TellWingAnswer();
  // Awaits the answer to the request just sent; whether it came.
  engine::Routine _Answer(RoadRun& run, bool& came);
  void _Ask(Awaiting what, int32_t counter = 0);
  void _Close();

  Awaiting mAwait = Awaiting::none;
  bool bAnswered = false;
  int32_t nAnswerCode = 0, nWaitCounter = 0, nWingIdx = 0;
  engine::Handle<UIEquipWind> mWing;
  engine::Handle<UIEquipDress> mDress;
};
