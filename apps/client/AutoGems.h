#pragma once
// The unattended run's gem and fight badge step: once the skill pops are done and no town
// form is open, it opens the gem form from the hub, tells the pieces and the chosen piece's
// slots, opens the first slot that can be opened (confirming the box), combines the bag's
// gems with the one-key button, then opens the fight badge form on the worn badge and
// strengthens it once, each by the forms' own operations, logging every request and the
// answer it applied. An answer that never comes is given up after kRoadAnswerSeconds. The team's
// fight waits for it. Kept across scene loads.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "actor/MainRoleNotifier.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIGem;
class UIFightBadgeStr;

class AutoGems : public engine::Component, public RoadTurn, public ItemOPNotifier::Listener, public MainRoleNotifier::Listener {
 public:

  void OnItemCombine(const Msg::CombineItem::Res& res) override;
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, opening, slot, slotAnswer, combine, combineAnswer, badgeOpen, badge, badgeAnswer, done };
  void _Next(Stage s);
  void _OpenSlot();
  void _Combine();
  void _OpenBadge();
  void _Strengthen();
  void _CloseGem();
  void _Finish(const std::string& why);

  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t nSlotField = 0, nSlotCounter = 0;
  int nCombinesOut = 0;
  bool bAnswered = false;
  int32_t nAnswerCode = 0;
  engine::Handle<UIGem> mGem;
  engine::Handle<UIFightBadgeStr> mBadge;
};
