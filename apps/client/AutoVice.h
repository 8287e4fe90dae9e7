#pragma once
// The unattended run's domination step: in its turn on the road, once the role stands in
// the town on a bare hub, it goes through the fight panel's way into the domination lobby,
// tells the rebalanced main role and the hub's status and count-down, walks into a battle
// entrance (the match form, closed again, or the refusal on the HUD) and returns to the town,
// by the lobby's own return after the end or by the hub's town button. Each step is logged; a
// step whose answer does not come within kStepSeconds is given up and the player still ends.
// Kept across scene loads; main thread only.
#include <string>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoVice : public engine::Component, public RoadTurn {
 public:
  static constexpr float kStepSeconds = 20.0f;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, entering, look, entrance, leaving, back, done };
  void _Next(Stage s);
  void _Done(const std::string& why);
  void _Look();
  void _Entrance();

  Stage mStage = Stage::wait;
  float mTime = 0;
};
