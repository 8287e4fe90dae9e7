#pragma once
// The unattended run's card atlas and hero hall step: in its turn on the road and
// the role stands in the town with no form up, it opens the atlas list and logs its atlases,
// opens the first unlocked atlas's detail form, activates a group whose cards are all held,
// opens the card list and recycles the surplus cards, starts the atlas fight and leaves it for
// the town, then opens the hero hall and logs its heroes and a challenge. Each step is logged;
// one that does not come within kStepSeconds is given up. Kept across scene loads; main thread.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class UIForm;

class AutoAtlas : public engine::Component, public RoadTurn {
 public:
  static constexpr float kStepSeconds = 20.0f;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, list, detail, activate, cards, recycle, fight, returning, hall, done };
  void _Next(Stage s);
  void _GiveUp(const std::string& what);
  void _OpenHall();

  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t nCard = 0, nHeld = 0;  // a recycled card and its count before
  int32_t nBits = 0;
};
