#pragma once
// The unattended run's weapon step: in its turn on the road, once no town form is open, it
// opens the weapon form from the hub, tells the worn weapon and the bag's tags, strengthens
// the weapon (the second time paying the step's fourth cost), extra strengthens its first
// attribute, then opens the development form and upgrades the weapon to the next tier, each
// by the forms' own operations, logging every request and the answer it applied. An answer
// that never comes is given up after kRoadAnswerSeconds. IsDone (and sDone) tells the steps that
// follow on the same weapon that it is over. Kept across scene loads.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIEquipWeapon;
class UIWeaponDevelop;

class AutoWeapon : public engine::Component, public RoadTurn, public ItemOPNotifier::Listener {
 public:
  // Set once the step is over, whether it did everything or gave up.
  static inline bool sDone = false;

  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnItemOperRefused(const Msg::OperItems::Res& res) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, opening, strengthen, strengthenAnswer, dear, dearAnswer, extra, extraAnswer, develop, upgrade,
                     upgradeAnswer, done };
  void _Next(Stage s);
  void _Strengthen(bool dear);
  void _Extra();
  void _OpenDevelop();
  void _Upgrade();
  void _Finish(const std::string& why);
  // Waits for the answer to `oper`; the next stage once it came (or was given up).
  void _Await(Stage next);
  std::string _WeaponText() const;

  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t nAwaitOper = 0;
  bool bAnswered = false;
  int32_t nAnswerCode = 0;
  engine::Handle<UIEquipWeapon> mForm;
  engine::Handle<UIWeaponDevelop> mDevelop;
};
