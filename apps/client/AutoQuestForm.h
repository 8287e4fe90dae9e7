#pragma once
// The unattended run's quest form, secret room and team dungeon step: in its turn on the road,
// once the role stands in the town with no form up, it opens the quest form from the
// hub and logs its rows in order, opens the first activity box's award view, claims a finished
// quest when one is listed, then opens the secret room form, logs its rooms and challenges the
// first room's next stage, leaves that fight for the town, and opens the team dungeon entry
// form and logs its stages, hours and entries; the tower floors' friends popup opens when a
// friend stands on a floor. Each step is logged; one that does not come within kStepSeconds
// is given up. Kept across scene loads; main thread only.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class UIForm;

class AutoQuestForm : public engine::Component, public RoadTurn {
 public:
  static constexpr float kStepSeconds = 20.0f;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, quest, claim, room, fight, returning, team, done };
  void _Next(Stage s);
  void _GiveUp(const std::string& what);
  void _ReadQuestForm();
  void _ReadRooms();
  void _ReadTeamEntry();
  void _TowerFriends();
  void _Close(UIForm* f);

  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t nClaimed = 0;
};
