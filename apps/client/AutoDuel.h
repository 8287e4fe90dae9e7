#pragma once
// The unattended run's duel: in its turn on the road, once the role stands in the town, it
// joins the duel queue; the match event names the duel's battle server, the server moves both
// devices into the ring, and in the lockstep fight it closes in on the rival with the HUD's
// joystick and, within reach, presses the attack button and the skill buttons whose chains
// are ready; it logs the count-down, the start and the result with the HP of both sides, and
// the digest of each sync frame into the log file; then back to the town. A match that comes
// before it asked (a script's request) is taken and fought as well. Without a match it gives
// up after kWaitSeconds. Kept across scene loads; main thread only.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "AutoHUDTouch.h"
#include "data/SetEventNotifier.h"
#include "lobby/PassLevelNotifier.h"
#include "platform/engine/Component.h"

class Battle_Duel;

class AutoDuel : public engine::Component, public RoadTurn, public SetEventNotifier::Listener, public PassLevelNotifier::Listener {
 public:
  static constexpr float kWaitSeconds = 20.0f;
  static constexpr float kResultSeconds = 2.0f;
  // The reach within which it strikes, and its presses: each this many sync frames down and
  // as many up (the rival's device four more).
  static constexpr float kReachX = 1.2f;
  static constexpr float kReachZ = 0.4f;
  static constexpr int32_t kAttackSyncFrames = 10;

  void OnSetEvent(const Msg::SetEvent::Res& res) override;
  void OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) override;
  bool IsDone() const { return mStage == Stage::done; }
  // "win" or "lose" as logged; empty before.
  const std::string& Result() const { return mResult; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, queued, fight, result, returning, done };
  void _InFight(Battle_Duel* duel);
  void _ReleaseKeys();
  AutoHUDTouch mHUD;

  Stage mStage = Stage::wait;
  float mTime = 0;
  bool mStarted = false;
  int32_t mLastCount = -1;  // the whole seconds of the count-down last told
  bool mPressed = false;
  int mHeldChain = -1;  // the chain whose button the finger is on
  int mLastSkill = -1;  // the last skill chain told
  std::string mResult;
};
