#pragma once
// The unattended run's artifact step: in its turn on the road, on a bare hub, it opens the
// artifact form from the hub, tells each artifact's state, activates the first unlocked one,
// promotes it (through the cost box and its paid promote when the bag is short), fits its runes
// with the one-key button, levels it up, then opens the artifact skill form and arms a skill into
// the first open slot, each by the forms' own operations, logging every request and the answer
// it applied. A form that does not open gives the step up; an answer that does not come within
// kRoadAnswerSeconds is logged and the step goes on. Kept across scene loads.
#include <cstdint>
#include <memory>
#include <string>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIArtifact;
class UIArtifactSkill;

class AutoArtifact : public engine::Component, public ItemOPNotifier::Listener {
 public:
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  bool Ready() const { return RoadInTown(); }
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Each returns whether its request went out; a step that cannot go on is given up in it.
  bool _Activate(RoadRun& run);
  bool _Promote(RoadRun& run);
  bool _Rune(RoadRun& run);
  bool _LevelUp(RoadRun& run);
  void _OpenSkills(RoadRun& run);
  bool _Arm(RoadRun& run);
  void _Ask(int32_t oper, int answers = 1);
  engine::Routine _Answer();
  void _Finish(RoadRun& run, const std::string& why);
  std::string _Describe() const;

  int32_t nAwaitOper = 0, nAnswerCode = 0;
  int nAnswersOut = 0;
  bool bAnswered = false;
  engine::Handle<UIArtifact> mForm;
  engine::Handle<UIArtifactSkill> mSkills;
};
