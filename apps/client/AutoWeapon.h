#pragma once
// The unattended run's weapon step: in its turn on the road, once no town form is open, it
// opens the weapon form from the hub, tells the worn weapon and the bag's tags, strengthens
// the weapon (the second time paying the step's fourth cost), extra strengthens its first
// attribute, then opens the development form and upgrades the weapon to the next tier, each
// by the forms' own operations, logging every request and the answer it applied. A form that
// does not open gives the step up; an answer that does not come within kRoadAnswerSeconds is
// logged and the step goes on. Kept across scene loads.
#include <cstdint>
#include <memory>
#include <string>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIEquipWeapon;
class UIWeaponDevelop;

class AutoWeapon : public engine::Component, public ItemOPNotifier::Listener {
 public:
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnItemOperRefused(const Msg::OperItems::Res& res) override;
  // In the town, with the blade worn.
  bool Ready() const;
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Each returns whether its request went out.
  bool _Strengthen(bool dear);
  bool _Extra();
  bool _Upgrade();
  // Awaits the answer to the request just sent under the road's timeout.
  engine::Routine _Answer(RoadRun& run);
  void _Ask(int32_t oper);
  void _Close();
  std::string _WeaponText() const;

  int32_t nAwaitOper = 0;
  bool bAnswered = false;
  int32_t nAnswerCode = 0;
  engine::Handle<UIEquipWeapon> mForm;
  engine::Handle<UIWeaponDevelop> mDevelop;
};
