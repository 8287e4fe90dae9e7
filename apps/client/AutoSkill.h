#pragma once
// The unattended run's skill step: in its turn on the road, once the hub is bare (or a while
// has passed), it opens the skill form from the hub, goes to the chain editor, puts the spare starter
// skill into chain 2 and saves (Msg.OperItems.Req arm, then Msg.Echo.Req code 2), then takes
// it out again and saves once more, so the fights to come keep their chains; then it opens the
// helper panel from the list, puts the owned helper skill into its slot and saves (arm into
// field 6100, then the echo), and takes it out and saves again. Each request and answer is
// logged; a save that never reports back is given up after kRoadAnswerSeconds. Kept across
// scene loads; main thread only.
#include <cstdint>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"

class UISkill;
class UISkillSpecPanel;

class AutoSkill : public engine::Component, public RoadTurn, public ItemOPNotifier::Listener {
 public:

  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, opening, arm, arming, unarm, unarming, helperArm, helperArming, helperUnarm, helperUnarming, done };
  UISkill* _Form() const;
  // Opens the editor and arranges: into chain 2 (bIn) or out of it; false when it cannot.
  bool _Arrange(bool bIn);
  void _Save();
  // Opens the helper panel and puts the helper skill into its slot (bIn) or takes it out, then
  // saves; false when it cannot.
  bool _SaveHelper(bool bIn);
  void _Finish(const char* why);

  Stage mStage = Stage::wait;
  float mTime = 0;
};
