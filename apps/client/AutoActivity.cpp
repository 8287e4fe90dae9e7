/*
 * Runs the step as a coroutine: each request is sent by a helper, then Play suspends in RoadWait
 * on a condition that shows the answer has arrived. The check-in is recognised by a changed item
 * count in the bag, the gift code by a rise in the client's count of routed answers. Both
 * conditions compare with a value recorded beforehand, and a skipped or unanswered check-in does
 * not stop the gift code.
 */
#include "AutoActivity.h"

#include <functional>
#include <string>

#include "Def/Common.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "app/ClientMsgHandler.h"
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

bool AutoActivity::Ready() const { return RoadInTown() && ItemPackage::Cur(); }

// The run is taken by value, so the coroutine keeps its share of it across suspensions.
engine::Routine AutoActivity::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoActivity";
  if (_CheckIn()) {
    const std::function<bool()> rewarded = [this] {
      const ItemPackage* bag = ItemPackage::Cur();
      return bag && bag->GetItemNum(nRewardIdx) != nRewardBefore;
    };
    co_await RoadWait(*run, rewarded);
    // Tested again because the wait can also end by running out of time. With 5 held before, a
    // count of 6 reports the reward and an unchanged 5 reports that no answer came.
    if (rewarded())
      ActivityLog("check-in reward in the bag: item " + std::to_string(nRewardIdx) + " " + std::to_string(nRewardBefore) +
                  " -> " + std::to_string(ItemPackage::Cur()->GetItemNum(nRewardIdx)));
    else
      ActivityLog("no check-in answer, given up");
  }
  // The gift code's answer shows only a refusal and its rewards come as item updates: the next
  // answer the client routes after the request stands for it.
  const uint64_t before = ClientMsgHandler::nAnswersRouted;
  if (_RedeemCode()) {
    const std::function<bool()> answered = [before] { return ClientMsgHandler::nAnswersRouted > before; };
    co_await RoadWait(*run, answered);
  }
  // Closes the event form even when no code was sent, since _RedeemCode may have opened it and
  // then found no panel.
  if (UILobby* hub = Lobby::UI(); hub && hub->mUIEventBattle) hub->HideForm(hub->mUIEventBattle.Get());
  ActivityLog("gift code step done");
}

// The script gets the number of days already claimed and returns success, day, item and amount.
// With 4 claimed, a refusal is logged for day 5. Values missing from the end of the result are
// read as 0. The item and its current count are stored for the wait in Play.
bool AutoActivity::_CheckIn() {
  ActivityLog(std::to_string(ActivityConf::Instance().GetActivityBaseCount()) + " activities in the table");
  MainRole* me = PlayerManager::CurMainRole();
  const int32_t claimed = me->GetCounterNum(Def::COUNTER_CHECKIN_TOTAL_SOLO, 0);
  lua::LuaValues ret;
  if (!ScriptMgr::Instance().ScriptStaticCall("CheckInMgr.CheckIn", {lua::LuaValue(claimed)}, ret) || ret.empty() ||
      !ret[0].ToBool()) {
    ActivityLog("no check-in line for day " + std::to_string(claimed + 1) + ", check-in skipped");
    return false;
  }
  const int64_t day = ret.size() > 1 ? ret[1].ToInt64() : 0;
  nRewardIdx = ret.size() > 2 ? static_cast<int32_t>(ret[2].ToInt64()) : 0;
  nRewardBefore = ItemPackage::Cur()->GetItemNum(nRewardIdx);
  ActivityLog("claiming check-in day " + std::to_string(day) + " (item " + std::to_string(nRewardIdx) + " x" +
              std::to_string(ret.size() > 3 ? ret[3].ToInt64() : 0) + ")");
  return true;
}

bool AutoActivity::_RedeemCode() {
  UILobby* hub = Lobby::UI();
  if (!hub) return false;
  hub->InvokeActivityBattle();
  UIForm* form = hub->mUIEventBattle.Get();
  UIActivationCode* panel = form ? form->gameObject()->GetComponentInChildren<UIActivationCode>(true) : nullptr;
  if (!panel || !panel->inpCode || !panel->btGetGift) {
    ActivityLog("no gift-code panel in the event form, gift code skipped");
    return false;
  }
  // The panel is switched on before its field is filled, and the request is made through the
  // button's click, as a player's tap would make it.
  panel->gameObject()->SetActive(true);
  panel->inpCode->SetValue(kGiftCode);
  ActivityLog(std::string("redeeming gift code ") + kGiftCode);
  widgets::Click(panel->btGetGift->gameObject());
  return true;
}
