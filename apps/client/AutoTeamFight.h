#pragma once
// The unattended run's team fight: in its turn on the road, once the role stands in the town
// in a team dungeon's team of two
// or more, it asks for the team's stage, as the team form's start does; in the fight it pushes the
// HUD's joystick to the nearest enemy and presses its attack button, logs who hosts, what the mates' devices report
// (their moves, now and then, their hits, their kills and the host's placements) and the
// result; on the team's result form it turns a free card, waits for the mate's, closes the
// cards and goes back to the town. Without a team it gives up after kWaitSeconds. Kept
// across scene loads; main thread only.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "AutoHUDTouch.h"
#include "battle/BattleSyncRecv.h"
#include "lobby/PassLevelNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class Battle_PVE;
class PlayerMain;

class AutoTeamFight : public engine::Component, public RoadTurn, public PassLevelNotifier::Listener, public BattleSyncRecv::Listener {
 public:
  static constexpr float kWaitSeconds = 5.0f;
  static constexpr float kResultSeconds = 2.0f;
  static constexpr float kMoveLogSeconds = 1.0f;  // a mate's moves are told at most this often
  static constexpr float kReachX = 1.2f, kReachZ = 0.4f;
  static constexpr float kPressSeconds = 0.1f;
  // The result form's cards: how long the mate's card is waited for, and the form at all.
  static constexpr float kMateCardSeconds = 12.0f, kCardFormSeconds = 25.0f;
  // The walker's team comes from the guild step's invitation, so without one it goes on after
  // kWaitSeconds; the scripted account waits for its team as long as it runs.
  bool bAfterTeamStep = false;

  void OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) override;
  void OnSyncRecv(const Msg::BS::Event& ev) override;
  bool IsDone() const { return mStage == Stage::done; }
  // The fight's result as logged: "win" or "lose"; empty before.
  const std::string& Result() const { return mResult; }
  // The fight's outcome digest as logged with the result (hex); empty without one.
  const std::string& Outcome() const { return mOutcome; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, asked, fight, result, returning, done };
  void _InTown();
  void _InFight(Battle_PVE* pve);
  void _Steer(PlayerMain* self, PlayerMain* target);
  void _ReleaseKeys();
  void _StopHearing();
  bool _AtCards();
  std::string _Name(int64_t id) const;

  Stage mStage = Stage::wait;
  float mTime = 0;
  float mSinceMoveLog = kMoveLogSeconds;
  float mPressTime = 0;
  bool mPressed = false;
  AutoHUDTouch mHUD;
  // Where the role and its target stood last frame, to tell where they stand next.
  AutoSteerLead mLead;  // where the role and its target stand next frame
  int32_t mStageScene = 0;    // the team's stage asked for
  int64_t mHeardScene = 0;    // the fight whose events are heard, by its scene's unique id
  std::string mResult, mOutcome;
  // The team result form's cards: the own free card turned, the mate's seen, the rows closed.
  float mCardTime = 0;
  bool mCardTurned = false, mMateCardSeen = false, mCardsClosed = false;
};
