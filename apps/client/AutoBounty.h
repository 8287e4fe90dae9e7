#pragma once
// The unattended run's bounty: in its turn on the road, once the role stands in the town, it
// enters the first bounty level of the scene table, fights its imp by touches on the battle
// HUD, goes on from the bounty's win form to its result cards, turns one free card by a touch
// and, once the card shows what the bag gained, leaves by the cards' return button. Each step
// is logged; a step that does not come within kStepSeconds ends the bounty. Kept across scene
// loads; main thread only.
#include <cstdint>

#include "AutoRoad.h"
#include "AutoMeleeSteer.h"
#include "AutoResultListener.h"
#include "lobby/PassLevelNotifier.h"
#include "platform/engine/Component.h"

class AutoBounty : public AutoResultListener, public RoadTurn {
 public:
  static constexpr float kStepSeconds = 20.0f;

  void OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, asked, fight, result, cards, flipped, returning, done };
  void _InTown();
  void _InResult();
  void _InCards();
  void _GiveUp(const char* what);

  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t mScene = 0;
  AutoMeleeSteer mSteer;
};
