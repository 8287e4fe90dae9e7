#pragma once
// The unattended run's weapon development step: in its turn on the road, it opens the weapon
// form and its development form and, on the worn weapon, refines, washes (keeping a better roll,
// dropping any other), transforms it into the first target and, the weapon now of rank 6,
// awakens it, each through its tab and panel, logging every request and the answer it applied.
// A form that does not open gives the step up; an answer that does not come within
// kRoadAnswerSeconds is logged and the step goes on. Kept across scene loads.
#include <cstdint>
#include <memory>
#include <string>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIEquipWeapon;
class UIWeaponDevelop;

class AutoWeaponDevelop : public engine::Component, public ItemOPNotifier::Listener {
 public:
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnItemOperRefused(const Msg::OperItems::Res& res) override;
  // In the town, with a weapon worn.
  bool Ready() const;
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Opens the development form from the weapon form and awaits it.
  engine::Routine _OpenDevelop(RoadRun& run);
  // Each returns whether its request went out.
  bool _Refine();
  bool _Wash();
  bool _Settle();
  bool _Transform();
  bool _Awaken();
  // Awaits the answer to the request just sent under the road's timeout and logs it.
  engine::Routine _Answer(RoadRun& run, std::string what);
  void _Ask(int32_t oper);
  void _Close();
  std::string _WeaponText() const;

  int32_t nAwaitOper = 0;
  bool bAnswered = false;
  int32_t nAnswerCode = 0;
  engine::Handle<UIEquipWeapon> mForm;
  engine::Handle<UIWeaponDevelop> mDevelop;
};
