#pragma once
// The unattended run's equipment step: in its turn on the road, it opens the
// strengthen form from the hub, tells what the slot panel shows, strengthens the chosen piece
// once and then as far as the bag pays (one key), each by the form's own buttons, logging the
// requests and the answers they applied, and closes the form. A form that does not open gives
// the step up; an answer that does not come within kRoadAnswerSeconds is logged and the step
// goes on. Kept across scene loads.
#include <cstdint>
#include <memory>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIEquipStrengthen;

class AutoEquip : public engine::Component, public ItemOPNotifier::Listener {
 public:
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  bool Ready() const { return RoadInTown(); }
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Presses strengthen once or one key; whether a request went out.
  bool _Press(bool oneKey);
  void _TellAnswer();
  void _Close();

  // The listener counts the answer only while a press awaits it.
  bool bAwaiting = false, bAnswered = false;
  int32_t nAnswerCode = 0;
  engine::Handle<UIEquipStrengthen> mForm;
};
