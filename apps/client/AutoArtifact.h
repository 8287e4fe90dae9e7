#pragma once
// The unattended run's artifact step: once the gem step is done and no town form is open, it
// opens the artifact form from the hub, tells each artifact's state, activates the first
// unlocked one, promotes it (through the cost box and its paid promote when the bag is short),
// fits its runes with the one-key button, levels it up, then opens the artifact skill form
// and arms a skill into the first open slot, each by the forms' own operations, logging every
// request and the answer it applied. An answer that never comes is given up after
// kRoadAnswerSeconds. The team's fight waits for it. Kept across scene loads.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIArtifact;
class UIArtifactSkill;

class AutoArtifact : public engine::Component, public RoadTurn, public ItemOPNotifier::Listener {
 public:

  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, opening, activate, promote, rune, levelUp, skillOpen, skillArm, answer, close, done };
  void _Next(Stage s);
  void _Await(int32_t oper, Stage then);
  void _Activate();
  void _Promote();
  void _Rune();
  void _LevelUp();
  void _OpenSkills();
  void _Arm();
  void _Finish(const std::string& why);
  std::string _Describe() const;

  Stage mStage = Stage::wait, mThen = Stage::done;
  float mTime = 0;
  int32_t nAwaitOper = 0, nAnswerCode = 0;
  int nAnswersOut = 0;
  bool bAnswered = false;
  engine::Handle<UIArtifact> mForm;
  engine::Handle<UIArtifactSkill> mSkills;
};
