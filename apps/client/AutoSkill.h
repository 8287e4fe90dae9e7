#pragma once
// The unattended run's skill step: in its turn on the road, once the hub is bare (or a while
// has passed), it opens the skill form from the hub, goes to the chain editor, puts the spare starter
// skill into chain 2 and saves (Msg.OperItems.Req arm, then Msg.Echo.Req code 2), then takes
// it out again and saves once more, so the fights to come keep their chains; then it opens the
// helper panel from the list, puts the owned helper skill into its slot and saves (arm into
// field 6100, then the echo), and takes it out and saves again. Each request and answer is
// logged; a form that does not open or a save that does not report back within
// kRoadAnswerSeconds gives the step up. Kept across scene loads; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"

class UISkill;
class UISkillSpecPanel;

class AutoSkill : public engine::Component, public ItemOPNotifier::Listener {
 public:
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  bool Ready() const { return RoadInTown(); }
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  UISkill* _Form() const;
  // Opens the editor and arranges: into chain 2 (bIn) or out of it; false when it cannot.
  bool _Arrange(bool bIn);
  void _Save();
  // Opens the helper panel and puts the helper skill into its slot (bIn) or takes it out, then
  // saves; false when it cannot.
  bool _SaveHelper(bool bIn);
  // Waits for the save just sent until `saved` holds; gives the step up with `whyRefused` when
  // `refused` holds after the answer had a second to come, with `whyLate` at the timeout.
  engine::Routine _AwaitSave(RoadRun& run, std::function<bool()> saved, std::function<bool()> refused,
                             std::string whyRefused, std::string whyLate);
  void _Finish(RoadRun& run, const std::string& why);

  // The listener tells answers only while a save awaits them.
  bool bSaving = false;
  engine::Handle<UISkill> mForm;
};
