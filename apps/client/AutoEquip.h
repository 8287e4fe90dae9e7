#pragma once
// The unattended run's equipment step: in its turn on the road, it opens the
// strengthen form from the hub, tells what the slot panel shows, strengthens the chosen piece
// once and then as far as the bag pays (one key), each by the form's own buttons, logging the
// requests and the answers they applied, and closes the form. An answer that never comes is
// given up after kRoadAnswerSeconds. Kept across scene loads.
#include <cstdint>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIEquipStrengthen;

class AutoEquip : public engine::Component, public RoadTurn, public ItemOPNotifier::Listener {
 public:

  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, opening, once, strengthening, oneKey, oneKeying, done };
  void _Open();
  void _Press(bool oneKey);
  void _Close();
  void _TellAnswer();

  Stage mStage = Stage::wait;
  float mTime = 0;
  // The answer is told a frame later, once the form has shown it.
  bool bAnswered = false;
  int32_t nAnswerCode = 0;
  engine::Handle<UIEquipStrengthen> mForm;
};
