#pragma once
// The unattended run's gem and fight badge step: in its turn on the road, on a bare hub, it
// opens the gem form from the hub, tells the pieces and the chosen piece's slots, opens the
// first slot that can be opened (confirming the box), combines the bag's gems with the one-key
// button, then opens the fight badge form on the worn badge and strengthens it once, each by
// the forms' own operations, logging every request and the answer it applied. A form that does
// not open gives the step up; a slot or combine answer that does not come within
// kRoadAnswerSeconds is logged and the step goes on. Kept across scene loads.
#include <cstdint>
#include <memory>
#include <string>

#include "AutoRoad.h"
#include "actor/MainRoleNotifier.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIGem;
class UIFightBadgeStr;

class AutoGems : public engine::Component, public ItemOPNotifier::Listener, public MainRoleNotifier::Listener {
 public:
  void OnItemCombine(const Msg::CombineItem::Res& res) override;
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  bool Ready() const { return RoadInTown(); }
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // The answer the step waits for, which the listeners count.
  enum class Awaiting { none, slot, combine, badge };
  engine::Routine _OpenSlot();
  void _Combine();
  void _CloseGem();
  void _OpenBadge(RoadRun& run);
  void _Finish(RoadRun& run, const std::string& why);

  Awaiting mAwait = Awaiting::none;
  int32_t nSlotField = 0, nSlotCounter = 0;
  int nCombinesOut = 0;
  bool bAnswered = false;
  int32_t nAnswerCode = 0;
  engine::Handle<UIGem> mGem;
  engine::Handle<UIFightBadgeStr> mBadge;
};
