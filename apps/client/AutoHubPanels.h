#pragma once
// The unattended run's hub-panel steps. The advice: it takes the recommended-equipment
// pop-up's advice once, as soon as it shows (back from the first won level, before the town's
// other item steps ask anything), pressing the wear button, and logs the answer that puts the
// piece on; it runs beside the road. The card, a step in its turn on the road once no pop-up
// form is up: it opens the player card of the friend it accepted, as the friend list does
// (from her summary), waits for the card's full record and closes it, then taps the own-role
// panel's energy button and closes the pop-up it opens. An answer that does not come within
// kRoadAnswerSeconds is logged and the step goes on. Kept across scene loads; main thread only.
#include <cstdint>
#include <memory>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoHubPanels : public engine::Component {
 public:
  // The card's turn: the hub up and no modal form over it.
  bool Ready() const;
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Update() override;

 private:
  enum class Advice { offered, wearing, done };
  // Opens the friend's card; whether it did.
  bool _OpenCard();
  void _TakeOffer();
  void _WaitWorn();

  Advice mAdvice = Advice::offered;
  float mAdviceTime = 0;
  int64_t mCardId = 0;   // the role on the card
  int64_t mPieceId = 0;  // the piece asked to be worn
};
