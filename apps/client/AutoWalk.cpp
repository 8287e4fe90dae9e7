#include "AutoWalk.h"

#include <cmath>
#include <string>

#include "AutoPlay.h"
#include "AutoStageEntry.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyUtils.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "ui/UIForm.h"

namespace {
void WalkLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoWalk: " + text); }
}  // namespace

void AutoWalk::_Lift() {
  if (mStage == Stage::pressed || mStage == Stage::walking)
    engine().input().InjectTouch(kFinger, mLast, engine::TouchPhase::Ended);
}

bool AutoWalk::Ready() const { return !PlayDriverLive(); }

engine::Routine AutoWalk::Play(std::shared_ptr<RoadRun> run) {
  bGo = true;
  while (mStage != Stage::arrived) co_await engine::NextFrame();
  if (!sGaveUp.empty()) run->sGaveUp = sGaveUp;
}

void AutoWalk::Update() {
  if (!bGo || mStage == Stage::arrived) return;
  if (PlayDriverLive()) {
    mTime = 0;
    return;
  }
  Lobby* town = Lobby::Cur();
  UILobby* hub = Lobby::UI();
  PlayerManager* players = PlayerManager::Cur();
  MainRole* me = players ? players->m_MainRole : nullptr;
  PlayerMain* self = me ? me->PlayerComponent() : nullptr;
  const bool inTown = town && town->bMainRoleBuiltAlready && hub && self;
  // The play driver fought the entrance's level on its way in, and the role came back standing
  // in the entrance's zone: it steps out of the zone and walks into the portal again.
  if (const int32_t entrance = inTown && mStage == Stage::wait && !mPassed ? LobbyUtils::GetAPveEntrance() : 0;
      entrance != 0 && AutoStageEntry::StarsOf(entrance) > 0) {
    WalkLog("the level of the battle entrance (scene " + std::to_string(entrance) +
            ") is passed already; stepping out of its zone to walk in again");
    mPassed = mStepOut = true;
  }
  UIForm* choice = inTown ? hub->mUISelBattle.Get() : nullptr;
  const bool choiceUp = choice && choice->gameObject()->activeInHierarchy();
  // The entrance's form is up (or the town is gone): the finger is lifted. Another form only
  // holds the walk until it is gone.
  if (!inTown || hub->GetActiveForm()) {
    // A passed level's choice that opened between two presses is closed all the same.
    if (mStage != Stage::wait || (mPassed && choiceUp)) {
      _Lift();
      const bool arrived = inTown && (!mPassed || choiceUp);
      WalkLog(arrived ? "reached the battle entrance" : inTown ? "a form is up; the walk waits" : "left the town");
      mStage = arrived ? Stage::arrived : Stage::wait;
      if (arrived && mPassed) {
        WalkLog("its level is passed; closing the level choice");
        hub->HideForm(choice);
      }
    }
    mTime = 0;
    return;
  }
  mTime += engine().time().deltaTime;
  if (mPassed && (mWalked += engine().time().deltaTime) > kGiveUpSeconds) {
    _Lift();
    sGaveUp = "did not reach the battle entrance in " + std::to_string(int(kGiveUpSeconds)) + " s";
    WalkLog(sGaveUp + "; giving up");
    mStage = Stage::arrived;
    return;
  }
  const int32_t entrance = LobbyUtils::GetAPveEntrance();
  if (mTime < kTownSeconds || entrance == 0 || hub->IsBlockingClick()) return;
  const auto& app = engine().app();
  const engine::Vector3 goal = LobbyUtils::GetEntrancePos(entrance) - engine::Vector3(mStepOut ? kStepOutMeters : 0, 0, 0);
  const engine::Vector3 d = goal - self->GetPos();
  const float len = std::sqrt(d.x * d.x + d.z * d.z);
  if (mStepOut && len < kStepOutReach) {
    _Lift();
    WalkLog("stepped out of the battle entrance's zone");
    mStepOut = false;
    mStage = Stage::wait;
    return;
  }
  if (mStage == Stage::wait) {
    // Down in the stick's corner first; the drag comes next frame.
    mPress = {kPressRX * float(app.screenWidth), kPressRY * float(app.screenHeight)};
    mLast = mPress;
    engine().input().InjectTouch(kFinger, mPress, engine::TouchPhase::Began);
    mStage = Stage::pressed;
    WalkLog(mStepOut ? "walking out of the battle entrance's zone"
                     : "walking to the battle entrance of scene " + std::to_string(entrance));
    return;
  }
  if (len < 0.01f) return;
  if (mStage == Stage::walking) {
    const engine::Vector3 moved = self->GetPos() - mStuckAt;
    if (moved.x * moved.x + moved.z * moved.z > 1e-4f) {
      mStuckAt = self->GetPos();
      mStuck = 0;
    } else if ((mStuck += engine().time().deltaTime) > kStuckSeconds) {
      _Lift();
      WalkLog("the role did not move; pressing again");
      mStage = Stage::wait;
      mStuck = 0;
      return;
    }
  }
  // Up the screen is into the town: the finger's offset is the way on the ground.
  const engine::Vector2 at = mPress + engine::Vector2(d.x / len, d.z / len) * kDragPixels;
  if (mStage == Stage::pressed || (at - mLast).SqrMagnitude() > 4) {
    engine().input().InjectTouch(kFinger, at, engine::TouchPhase::Moved);
    mLast = at;
    mStage = Stage::walking;
  }
}
