#pragma once
// The unattended run's charge step: in its turn on the road, in the town, it buys the dev
// world's first charge package through the channel SDK (the request reaches the SDK
// stand-in as "Pay"), reports the payment to the game server as the charge screen's script
// does ("Msg.Charge.Req") and waits for the premium currency the answer adds; then it draws
// once from the gacha as the gacha screen's script does ("Msg.Gacha.Req") and waits for the
// draw to reach "GachaMgr.RecvGacha". An answer that does not come within kRoadAnswerSeconds
// is logged (the draw still follows the charge); no draw answer gives the step up. Kept across
// scene loads; main thread only.
#include <cstdint>
#include <memory>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoCharge : public engine::Component {
 public:
  static constexpr int32_t kPackage = 1;
  static constexpr int32_t kGachaOper = 2;  // a draw paid in premium currency

  bool Ready() const;
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 private:
  // Buys the package and tells the game server; whether the payment went out.
  bool _Charge();
};
