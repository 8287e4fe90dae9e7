#pragma once
// The unattended run's hub-panel step: once the shop step is done and the hub is bare it opens
// the player card of the friend it accepted, as the friend list does (from her summary), waits
// for the card's full record and closes it; then it takes the recommended-equipment pop-up's
// advice once, pressing the wear button, and logs the answer that puts the piece on. The team
// fight waits for it. An answer or an offer that never comes is given up after kAnswerSeconds.
// Kept across scene loads; main thread only.
#include <cstdint>

#include "platform/engine/Component.h"

class AutoHubPanels : public engine::Component {
 public:
  static constexpr float kAnswerSeconds = 5.0f;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, card, carding, offer, wearing, done };
  void _OpenCard();
  void _WaitCard();
  void _TakeOffer();
  void _WaitWorn();
  void _Next(Stage s);

  Stage mStage = Stage::wait;
  float mTime = 0;
  int64_t mCardId = 0;   // the role on the card
  int64_t mPieceId = 0;  // the piece asked to be worn
};
