#pragma once
// The unattended run's hub-panel steps. The advice: it takes the recommended-equipment
// pop-up's advice once, as soon as it shows (back from the first won level, before the town's
// other item steps ask anything), pressing the wear button, and logs the answer that puts the
// piece on. The card: once the
// shop step is done and no pop-up form is up, it opens the player card of the friend it
// accepted, as the friend list does (from her summary), waits for the card's full record and
// closes it, then taps the own-role panel's energy button and closes the pop-up it opens; the
// team fight waits for the card. An answer that never comes is given up after
// kRoadAnswerSeconds. Kept across scene loads; main thread only.
#include <cstdint>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoHubPanels : public engine::Component, public RoadTurn {
 public:
  bool IsDone() const { return mCard == Card::done; }
  bool IsAdviceTaken() const { return mAdvice == Advice::done; }

 protected:
  void Update() override;

 private:
  enum class Card { wait, open, showing, energy, energyShown, done };
  enum class Advice { offered, wearing, done };
  void _OpenCard();
  void _WaitCard();
  void _OpenEnergy();
  void _CloseEnergy();
  void _TakeOffer();
  void _WaitWorn();

  Card mCard = Card::wait;
  Advice mAdvice = Advice::offered;
  float mCardTime = 0, mAdviceTime = 0;
  int64_t mCardId = 0;   // the role on the card
  int64_t mPieceId = 0;  // the piece asked to be worn
};
