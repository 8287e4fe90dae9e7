#include "AutoActivity.h"

#include <string>

#include "Def/Common.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "data/ActivityConf.h"
#include "features/economy/UIActivationCode.h"
#include "item/ItemPackage.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Message.h"
#include "script/ScriptMgr.h"

namespace {
void ActivityLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoActivity: " + text); }
}  // namespace

void AutoActivity::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      if (Held() || !town || !town->bMainRoleBuiltAlready || !Lobby::UI() ||
          !PlayerManager::CurMainRole() || !ItemPackage::Cur()) {
        mTime = 0;
        return;
      }
      _CheckIn();
      return;
    }
    case Stage::checkin: {
      const int32_t now = ItemPackage::Cur() ? ItemPackage::Cur()->GetItemNum(nRewardIdx) : 0;
      if (now != nRewardBefore) {
        ActivityLog("check-in reward in the bag: item " + std::to_string(nRewardIdx) + " " + std::to_string(nRewardBefore) +
                    " -> " + std::to_string(now));
        _RedeemCode();
      } else if (mTime > kRoadAnswerSeconds) {
        ActivityLog("no check-in answer, given up");
        _RedeemCode();
      }
      return;
    }
    case Stage::code:
      // The gift code's answer shows only a refusal; its rewards come as item updates.
      if (mTime > 1.0f) {
        if (UILobby* hub = Lobby::UI(); hub && hub->mUIEventBattle) hub->HideForm(hub->mUIEventBattle.Get());
        ActivityLog("gift code step done");
        mStage = Stage::done;
      }
      return;
    case Stage::done:
      return;
  }
}

void AutoActivity::_CheckIn() {
  ActivityLog(std::to_string(ActivityConf::Instance().GetActivityBaseCount()) + " activities in the table");
  MainRole* me = PlayerManager::CurMainRole();
  const int32_t claimed = me->GetCounterNum(Def::COUNTER_CHECKIN_TOTAL_SOLO, 0);
  lua::LuaValues ret;
  if (!ScriptMgr::Instance().ScriptStaticCall("CheckInMgr.CheckIn", {lua::LuaValue(claimed)}, ret) || ret.empty() ||
      !ret[0].ToBool()) {
    ActivityLog("no check-in line for day " + std::to_string(claimed + 1) + ", check-in skipped");
    _RedeemCode();
    return;
  }
  const int64_t day = ret.size() > 1 ? ret[1].ToInt64() : 0;
  nRewardIdx = ret.size() > 2 ? static_cast<int32_t>(ret[2].ToInt64()) : 0;
  nRewardBefore = ItemPackage::Cur()->GetItemNum(nRewardIdx);
  ActivityLog("claiming check-in day " + std::to_string(day) + " (item " + std::to_string(nRewardIdx) + " x" +
              std::to_string(ret.size() > 3 ? ret[3].ToInt64() : 0) + ")");
  mStage = Stage::checkin;
  mTime = 0;
}

void AutoActivity::_RedeemCode() {
  mStage = Stage::code;
  mTime = 0;
  UILobby* hub = Lobby::UI();
  if (!hub) {
    mStage = Stage::done;
    return;
  }
  hub->InvokeActivityBattle();
  UIForm* form = hub->mUIEventBattle.Get();
  UIActivationCode* panel = form ? form->gameObject()->GetComponentInChildren<UIActivationCode>(true) : nullptr;
  if (!panel || !panel->inpCode || !panel->btGetGift) {
    ActivityLog("no gift-code panel in the event form, gift code skipped");
    mStage = Stage::done;
    return;
  }
  panel->gameObject()->SetActive(true);
  panel->inpCode->SetValue(kGiftCode);
  ActivityLog(std::string("redeeming gift code ") + kGiftCode);
  widgets::Click(panel->btGetGift->gameObject());
}
