#pragma once
// The unattended run's arena fight: in its turn on the road, once the role stands in the town, it
// starts the arena against a robot of a fixed rank (the town's arena start, as the arena
// script calls it), logs the rival, the start and the result, and goes back to the town. Both
// fighters are steered by their fight brains. Kept across scene loads; main thread only.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "AutoResultListener.h"
#include "lobby/PassLevelNotifier.h"
#include "platform/engine/Component.h"

class AutoArena : public AutoResultListener, public RoadTurn {
 public:
  static constexpr int32_t kRivalRank = 500;  // between two configured ranks: a blended robot
  static constexpr float kStartSeconds = 15.0f;
  static constexpr float kResultSeconds = 2.0f;

  void OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, asked, fight, result, returning, done };
  Stage mStage = Stage::wait;
  float mTime = 0;
};
