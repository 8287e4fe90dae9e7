#pragma once
// The unattended run's guild hall step: in its turn on the road, once the role, in a guild,
// stands in the main town with no form up, it enters the guild hall, reads its dungeon and
// guild-war tips, goes into the guild dungeon, reads the bless figures and toggles the other
// players off and on, taps the dungeon monster (the server is asked first) and fights it, then
// leaves the fight and goes back through the dungeon and the hall to the main town by the hub's
// back button. Each step is logged; a step whose answer does not come within kStepSeconds is
// given up, and the player still ends. Kept across scene loads; main thread only.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoGuildHall : public engine::Component, public RoadTurn {
 public:
  static constexpr float kStepSeconds = 20.0f;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, hall, dungeon, tapped, fight, back, done };
  void _Next(Stage s);
  void _Done(const std::string& why);
  void _GiveUp(const std::string& why);

  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t nBackPressedIn = 0;  // the scene whose back button was pressed last
};
