#pragma once
// The unattended run's wing and costume step: in its turn on the road, once no town form is
// open, it opens the wing form from the hub, tells the wings and the spares, fuses the spares,
// wears an owned wing, takes it off and wears it again, then opens the costume form, tells the
// costumes' statuses and wears the owned costume, each by the forms' own operations, logging
// every request and the answer it applied. An answer that never comes is given up after
// kRoadAnswerSeconds. Kept across scene loads.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "actor/MainRoleNotifier.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIEquipWind;
class UIEquipDress;

class AutoWings : public engine::Component, public RoadTurn, public ItemOPNotifier::Listener, public MainRoleNotifier::Listener {
 public:

  void OnItemCombine(const Msg::CombineItem::Res&) override {}
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, opening, fuse, fuseAnswer, wear, wearAnswer, takeOff, takeOffAnswer, wearAgain,
                     wearAgainAnswer, dressOpen, dressShown, dressAnswer, done };
  void _Next(Stage s);
  void _TellWings();
  void _Fuse();
  bool _Wear();
  void _OpenDress();
  void _TellDresses();
  void _Finish(const std::string& why);

  Stage mStage = Stage::wait;
  float mTime = 0;
  bool bAnswered = false;
  int32_t nAnswerCode = 0, nWaitCounter = 0, nWingIdx = 0;
  engine::Handle<UIEquipWind> mWing;
  engine::Handle<UIEquipDress> mDress;
};
