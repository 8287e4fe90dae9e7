#pragma once
// The unattended run's activity step: in its turn on the road, once the town stands, it
// claims the daily check-in as the check-in screen's script does (the day after those the
// role has claimed) and logs the reward the answer brings to the bag, then opens the hub's
// event-battle form and redeems one gift code through its gift-code panel, as typed and
// tapped. An answer that does not come within kRoadAnswerSeconds is logged and the step goes
// on. Kept across scene loads; main thread only.
#include <cstdint>
#include <memory>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoActivity : public engine::Component {
 public:
  static constexpr const char* kGiftCode = "WELCOME-2026";

  // In the town with the bag.
  bool Ready() const;
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 private:
  // Each returns whether its request went out.
  bool _CheckIn();
  bool _RedeemCode();

  int32_t nRewardIdx = 0;   // the check-in line's item, and its bag count before the claim
  int32_t nRewardBefore = 0;
};
