#pragma once
// The unattended run's fighter: once the town's battle entrance has opened the level choice
// it asks for the first PVE level of the scene table, fights it by touches on the battle HUD
// (the joystick to the nearest enemy, then the attack button through the chain, and now and
// then the first skill button), logs the start, each cleared wave, the result and the return,
// pauses the fight after the first wave (AutoPause, once per run),
// and leaves by the result form's leave button once it shows (the form's own staging first);
// a level passed already (the play driver's) is not fought again; back in the town it opens
// the role view
// and reports what its bag shows. Kept across scene loads; main thread only.
#include <cstdint>
#include <map>

#include "AutoRoad.h"
#include "AutoHUDTouch.h"
#include "AutoResultListener.h"
#include "lobby/PassLevelNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class Battle_PVE;
class PlayerMain;

class AutoFight : public AutoResultListener, public RoadTurn {
 public:
  // Result time before the return.
  static constexpr float kResultSeconds = 2.0f;
  // How long the result form may take to show its leave button before the run leaves anyway.
  static constexpr float kResultFormSeconds = 12.0f;
  // Closer than this along x (and kReachZ in depth) the attack is pressed instead of walking;
  // within a chain its blows reach further (kChainReachX), so the chain goes on.
  static constexpr float kReachX = 1.2f;
  static constexpr float kReachZ = 0.4f;
  static constexpr float kChainReachX = 2.5f;
  // A press is held this long and let go as long, so that each link's window of the chain
  // sees one; presses of one chain (its last blow fires a bolt), and the rest after it.
  static constexpr float kPressSeconds = 0.1f;
  static constexpr int kChainPresses = 6;
  static constexpr float kRestSeconds = 1.0f;
  // The skill key's chain: its presses, the time between two links, and the rest after it.
  static constexpr int kSkillChainPresses = 2;
  static constexpr float kSkillLinkSeconds = 0.8f;
  static constexpr float kSkillSeconds = 4.0f;

  void OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) override;
  // Back in the town after the level (or with no level to enter).
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { town, asked, fight, result, returning, viewing, done };
  void _InTown();
  void _InFight(Battle_PVE* pve);
  void _ReportClearedWaves(Battle_PVE* pve);
  void _Steer(PlayerMain* self, PlayerMain* target);
  void _ReleaseKeys();
  void _InRoleView();
  void _InResult();

  Stage mStage = Stage::town;
  float mTime = 0;
  int32_t mLevel = 0;
  bool mPressed = false;
  int mPresses = 0;
  float mRest = 0;
  float mPressTime = 0;     // left of the attack key's press or release
  float mSkillPressed = 0;  // left of the skill key's press
  float mSkillRest = 0;
  int mSkillPresses = 0;
  // NPC groups seen alive in the fight, and whether each was reported cleared.
  std::map<int32_t, bool> mGroups;
  int mWave = 0;
  AutoHUDTouch mHUD;
  // Where the role and its target stood last frame, to tell where they stand next.
  AutoSteerLead mLead;  // where the role and its target stand next frame
};
