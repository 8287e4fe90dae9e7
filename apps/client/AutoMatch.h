#pragma once
// The unattended run's matchmaking step: in its turn on the road, once the role stands
// in the town with no form up, it asks for a team stage's match and, in the team room the
// answer opens, advertises the team, sends a quick line and leaves; then asks for an athletics
// room, matches at random there until the match is found and closes the room (which cancels
// the search); then waits a few seconds in the multiplayer queue's form and closes it. Each
// request and the answer applied is logged; a step whose answer does not come within
// kStepSeconds is given up. Kept across scene loads; main thread only.
#include <string>

#include "AutoRoad.h"
#include "features/social/RulingBattleMatchMgr.h"
#include "platform/engine/Component.h"

class AutoMatch : public engine::Component, public RoadTurn, public RulingBattleMatchMgr::Listener {
 public:
  static constexpr float kStepSeconds = 15.0f;
  bool IsDone() const { return mStage == Stage::done; }
  // Every match answer reaches the ruling manager's listeners: logged while queued.
  void OnMatchUpdate() override;
  void OnRoleDataOK() override {}

 protected:
  void Update() override;
  void OnDestroy() override { RulingBattleMatchMgr::Instance().RemoveListener(this); }

 private:
  enum class Stage { wait, team, teamRoom, teamLeft, duel, duelRoom, duelLeft, queue, queued, done };
  void _Next(Stage s);
  void _GiveUp(const std::string& what);

  Stage mStage = Stage::wait;
  float mTime = 0;
};
