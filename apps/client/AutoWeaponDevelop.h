#pragma once
// The unattended run's weapon development step: in its turn on the road (AutoWeapon) and
// no town form is open, it opens the weapon form and its development form and, on the worn
// weapon, refines, washes (keeping a better roll, dropping any other), transforms it into the
// first target and, the weapon now of rank 6, awakens it, each through its tab and panel,
// logging every request and the answer it applied. An answer that never comes is given up after
// kRoadAnswerSeconds. Kept across scene loads.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIEquipWeapon;
class UIWeaponDevelop;

class AutoWeaponDevelop : public engine::Component, public RoadTurn, public ItemOPNotifier::Listener {
 public:

  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnItemOperRefused(const Msg::OperItems::Res& res) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, opening, refine, refineAnswer, wash, washAnswer, settle, settleAnswer, transform,
                     transformAnswer, reopen, awaken, awakenAnswer, done };
  void _Next(Stage s);
  bool _OpenDevelop();
  void _Refine();
  void _Wash();
  void _Settle();
  void _Transform();
  void _Awaken();
  void _Finish(const std::string& why);
  // Logs the answer to the awaited request; true once it came or was given up.
  bool _Answered(const char* what);
  std::string _WeaponText() const;

  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t nAwaitOper = 0;
  bool bAnswered = false;
  int32_t nAnswerCode = 0;
  engine::Handle<UIEquipWeapon> mForm;
  engine::Handle<UIWeaponDevelop> mDevelop;
};
