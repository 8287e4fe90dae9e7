#pragma once
// The unattended run's escort step: in its turn on the road, once the role stands in
// the town with no form up, it tells the escort rules (escorts and robberies left), opens the
// cart choice, buys the first cart and waits until using it starts the escort, lists the level
// sections, robs the rival's cart from the robbery form, reads the diary's two tabs and strikes
// back, and buys an attack inspiration. Each step and answer is logged; a step whose answer
// does not come within kStepSeconds is given up and the player still ends. Kept across scene
// loads; main thread only.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoEscort : public engine::Component, public RoadTurn {
 public:
  static constexpr float kStepSeconds = 15.0f;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, select, buying, robbery, robbed, diary, inspire, inspired, done };
  void _Next(Stage s);
  void _Done(const std::string& why);
  void _Select();
  void _Sections();
  bool _Rob();
  void _Diary();
  void _Inspire();

  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t nRobbedBefore = 0;
};
