#pragma once
// The unattended run's charge step: in its turn on the road, in the town, it buys the dev
// world's first charge package through the channel SDK (the request reaches the SDK
// stand-in as "Pay"), reports the payment to the game server as the charge screen's script
// does ("Msg.Charge.Req") and waits for the premium currency the answer adds; then it draws
// once from the gacha as the gacha screen's script does ("Msg.Gacha.Req") and waits for the
// draw to reach "GachaMgr.RecvGacha". An answer that never comes is given up after
// kRoadAnswerSeconds. Kept across scene loads; main thread only.
#include <cstdint>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoCharge : public engine::Component, public RoadTurn {
 public:
  static constexpr int32_t kPackage = 1;
  static constexpr int32_t kGachaOper = 2;  // a draw paid in premium currency

  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, charged, drawn, done };
  void _Charge();
  void _Draw();

  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t nPremiumBefore = 0;
  int64_t nDrawsBefore = 0;
};
