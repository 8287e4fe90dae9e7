#include "AutoMateStage.h"

#include "AutoEscort.h"
#include "AutoStageEntry.h"
#include "AutoTownReturn.h"
#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "battle/Battle_PVE.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "features/stages/UISelectBattle.h"
#include "features/stages/UISelectBattleDetail.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"

namespace {
void MateLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoMateStage: " + text); }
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
      const auto* before = gameObject()->GetComponent<AutoEscort>();
      Lobby* town = Lobby::Cur();
      // One town form at a time: after the escort step, on a bare hub.
      if ((before && !before->IsDone()) || !town || !town->bMainRoleBuiltAlready || !hub ||
          !PlayerManager::CurMainRole() || hub->GetActiveNonModalForm() || hub->GetActiveModalForm()) {
        mTime = 0;
        return;
      }
      if (mTime < 1.0f) return;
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
      if (mTime < 0.5f) return;
      if (AutoStageEntry::EnterThroughForm(kEliteStage) != kEliteStage) {
        AutoStageEntry::CloseForm();
        return _Done("the elite stage is not open on the form");
      }
      _Next(Stage::entering);
      break;
    }
    case Stage::entering: {
      if (!bMateHeard && Battle_PVE::mCurFriend) {
        bMateHeard = true;
        MateLog("the invitation's answer brought " + Battle_PVE::mCurFriend->name() + "'s record; the fight's mate is set");
      }
      Battle_PVE* pve = Battle_PVE::Cur();
      if (pve && pve->SceneIdx() == kEliteStage && pve->mState == Battle::State::run) {
        const Player* mate = pve->Friend();
        MateLog("the elite fight starts in scene " + std::to_string(pve->SceneIdx()) +
                (mate ? " with " + mate->mRoleInfo.name() + " beside the role" : std::string(" without a mate")));
        _Next(Stage::fight);
        return;
      }
      if (mTime > kStepSeconds) {
        AutoStageEntry::CloseForm();
        _Done("the elite fight did not start");
      }
      break;
    }
    case Stage::fight:
      if (mTime < 2.0f) return;
      LeaveFightForTown(MateLog, "the mate has joined the elite stage");
      _Next(Stage::returning);
      break;
    case Stage::returning:
      if (BackInTown(MateLog)) return _Done("done");
      if (mTime > kStepSeconds) _Done("no way back from the elite stage");
      break;
    case Stage::done:
      break;
  }
}
