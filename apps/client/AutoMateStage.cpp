/*
 * Takes a friend along into one elite stage and returns to town, as a state machine stepped by
 * Update. It accepts waiting friend requests, gives a strong enough friend time to appear, enters
 * the stage through its form, watches for the fight to start and then leaves it. _Next restarts
 * mTime, so each limit counts from the start of its stage. Failures end in _Done with a reason,
 * while a missing friend does not: the stage is then tried without a mate.
 */
#include "AutoMateStage.h"

#include "AutoStageEntry.h"
#include "AutoTownReturn.h"
#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "battle/Battle_PVE.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "features/social/FriendManager.h"
#include "features/stages/UISelectBattle.h"
#include "features/stages/UISelectBattleDetail.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"

namespace {
void MateLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoMateStage: " + text); }
constexpr int32_t kMateMinLevel = 16;  // the mate invitation's lowest friend level

// A friend strong enough to be taken along, or none.
const Def::Buddy* StrongFriend() {
  FriendManager* friends = FriendManager::Cur();
  if (!friends) return nullptr;
  // Returns the first normal friend at level 16 or above, not the strongest: with levels 12, 18
  // and 30 it is the one at 18. Callers use the pointer within the same frame and ask again later.
  for (const BuddyPtr& b : friends->GetFriendsByStatus(FriendManager::BUDDY_STATUS_NORMAL))
    if (b && b->buddy().lvl() >= kMateMinLevel) return b.get();
  return nullptr;
}
}  // namespace

void AutoMateStage::_Next(Stage s) {
  mStage = s;
  mTime = 0;
}

void AutoMateStage::_Done(const std::string& why) {
  MateLog(why);
  _Next(Stage::done);
}

void AutoMateStage::Update() {
  mTime += engine().time().deltaTime;
  UILobby* hub = Lobby::UI();
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      // On a bare hub.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub ||
          !PlayerManager::CurMainRole() || hub->GetActiveNonModalForm() || hub->GetActiveModalForm()) {
        // Any form, modal or not, restarts the clock, so the hub must stay bare for one unbroken
        // second.
        mTime = 0;
        return;
      }
      if (mTime < 1.0f) return;
      // The friend requests that wait are taken first: a friend of level 16 or more can come along.
      FriendManager* friends = FriendManager::Cur();
      // asked is a vector of its own, so accepting a request inside the loop cannot change the
      // list being walked.
      const auto asked = friends ? friends->GetFriendsByStatus(FriendManager::BUDDY_STATUS_ADDING) : std::vector<BuddyPtr>{};
      for (const BuddyPtr& b : asked) {
        MateLog("friend request from " + b->buddy().name() + " (level " + std::to_string(b->buddy().lvl()) + "); accepting");
        friends->ReqAgreeAddFriend(FriendManager::GetFriendId(*b));
      }
      _Next(Stage::friends);
      break;
    }
    case Stage::friends: {
      // Goes on as soon as a strong friend exists, or when the time is up without one.
      if (!StrongFriend() && mTime < kStepSeconds) return;
      if (!hub) return _Done("no hub");
      if (const Def::Buddy* mate = StrongFriend()) MateLog(mate->buddy().name() + " is a friend of level " + std::to_string(mate->buddy().lvl()));
      else MateLog("no friend of level " + std::to_string(kMateMinLevel) + " or more");
      MateLog("the hub opens the stage form on the elite stage " + std::to_string(kEliteStage));
      FunctionParamSet fps;
      fps.Set("scene", kEliteStage);
      hub->InvokeBattleSelect(&fps);
      _Next(Stage::form);
      break;
    }
    case Stage::form: {
      if (!UISelectBattle::Cur()) {
        if (mTime > kStepSeconds) _Done("the stage form did not show");
        return;
      }
      // Half a second counted from the request to open the form, not from its appearance; a form
      // that took longer is used at once.
      if (mTime < 0.5f) return;
      // The call returns the scene it entered. Any other value than the one asked for means the
      // elite stage could not be chosen, so the form is closed and the step ends.
      if (AutoStageEntry::EnterThroughForm(kEliteStage) != kEliteStage) {
        AutoStageEntry::CloseForm();
        return _Done("the elite stage is not open on the form");
      }
      _Next(Stage::entering);
      break;
    }
    case Stage::entering: {
      // The flag keeps this to a single log line, since the stage is polled each frame while
      // mCurFriend stays set.
      if (!bMateHeard && Battle_PVE::mCurFriend) {
        bMateHeard = true;
        MateLog("the invitation's answer brought " + Battle_PVE::mCurFriend->name() + "'s record; the fight's mate is set");
      }
      Battle_PVE* pve = Battle_PVE::Cur();
      // Checks the scene as well as the running state, so a different fight does not count as the
      // elite one.
      if (pve && pve->SceneIdx() == kEliteStage && pve->mState == Battle::State::run) {
        const Player* mate = pve->Friend();
        MateLog("the elite fight starts in scene " + std::to_string(pve->SceneIdx()) +
                (mate ? " with " + mate->mRoleInfo.name() + " beside the role" : std::string(" without a mate")));
        _Next(Stage::fight);
        return;
      }
      if (mTime > kStepSeconds) {
        // The stage form may still be up if the entry stalled, and would otherwise stay over the
        // hub.
        AutoStageEntry::CloseForm();
        _Done("the elite fight did not start");
      }
      break;
    }
    case Stage::fight:
      // Leaves the fight two seconds to run before going back.
      if (mTime < 2.0f) return;
      LeaveFightForTown(MateLog, "the mate has joined the elite stage");
      _Next(Stage::returning);
      break;
    case Stage::returning:
      // Polled each frame until the town is reached or the time runs out; both end the step.
      if (BackInTown(MateLog)) return _Done("done");
      if (mTime > kStepSeconds) _Done("no way back from the elite stage");
      break;
    case Stage::done:
      break;
  }
}
