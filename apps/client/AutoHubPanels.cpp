/*
 * Tries out three hub panels in two flows that run side by side. The Play coroutine opens and
 * closes a friend's player card and then the energy pop-up, suspending while it waits for each.
 * Update meanwhile follows the equipment advice through mAdvice: it takes an offered piece, waits
 * until that piece is worn, and then rests. The flows share no progress state, so neither waits
 * for the other.
 */
#include "AutoHubPanels.h"

#include <functional>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/social/FriendManager.h"
#include "item/EquipmentList.h"
#include "item/ItemPackage.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UIMyPlayerPanel.h"
#include "lobby/UIPlayerEnergyInfo.h"
#include "lobby/UIPlayerInfo.h"
#include "lobby/UIRecommandEquipPl.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"

namespace {
void PanelsLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoHubPanels: " + text); }

// A card that exists but is not on show counts as none.
UIPlayerInfo* ShownCard() {
  UILobby* hub = Lobby::UI();
  auto* card = hub ? dynamic_cast<UIPlayerInfo*>(hub->mPlayerInfo.Get()) : nullptr;
  return card && card->eStatus() == UIForm::show ? card : nullptr;
}
}  // namespace

void AutoHubPanels::Update() {
  mAdviceTime += engine().time().deltaTime;
  switch (mAdvice) {
    case Advice::offered: _TakeOffer(); break;
    case Advice::wearing: _WaitWorn(); break;
    case Advice::done: break;
  }
}

bool AutoHubPanels::Ready() const {
  const UILobby* hub = Lobby::UI();
  return hub && !hub->GetActiveModalForm();
}

engine::Routine AutoHubPanels::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoHubPanels";
  if (_OpenCard()) {
    // The card opens on a friend's brief and is full once a role record with the same id is there.
    // Comparing ids keeps another role's record from ending the wait.
    const std::function<bool()> full = [this] {
      const UIPlayerInfo* card = ShownCard();
      return card && card->mRole && card->mRole->id() == mCardId;
    };
    co_await RoadWait(*run, full);
    // Fetched again, as the card may have closed during the wait. If full() holds, this pointer is
    // set too, because both ask ShownCard in the same frame.
    UIPlayerInfo* card = ShownCard();
    PanelsLog(full() ? "the card shows " + card->txtName->text() + " " + card->txtLv->text() +
                           (card->btnDelFriend && card->btnDelFriend->gameObject()->activeSelf() ? ", a friend" : "")
                     : "no role record came for the card");
    if (card) card->OnClose();
    PanelsLog("closed the player card");
  }
  engine::GameObject* button = nullptr;
  if (UILobby* hub = Lobby::UI())
    if (UIMyPlayerPanel* panel = hub->plMyPlayer.Get())
      if (engine::Transform* t = panel->transform()->Find("Energy")) button = t->gameObject();
  // The energy pop-up is the last part of Play, so a missing button simply ends the routine.
  if (!button) {
    PanelsLog("no energy button");
    co_return;
  }
  PanelsLog("tapping the energy button");
  widgets::Click(button);
  const std::function<bool()> popUp = [this] { return !engine().FindObjectsOfType<UIPlayerEnergyInfo>().empty(); };
  co_await RoadWait(*run, popUp);
  // The pop-up tells its numbers on its first frame.
  if (popUp()) co_await engine::NextFrame();
  // Searched anew after the suspension, so a pop-up that has closed meanwhile is not touched. An
  // empty result means that none came in time or that it has gone.
  const auto shown = engine().FindObjectsOfType<UIPlayerEnergyInfo>();
  if (shown.empty()) PanelsLog("no energy pop-up");
  for (UIPlayerEnergyInfo* info : shown) info->OnClose();
  if (!shown.empty()) PanelsLog("closed the energy pop-up");
}

// The friend list opens the card from the friend's summary.
bool AutoHubPanels::_OpenCard() {
  FriendManager* friends = FriendManager::Cur();
  const auto list = friends ? friends->GetFriendsByStatus(FriendManager::BUDDY_STATUS_NORMAL) : std::vector<BuddyPtr>{};
  UILobby* hub = Lobby::UI();
  // The hub is asked for the card only when there is a friend to show on it.
  auto* card = hub && !list.empty() ? dynamic_cast<UIPlayerInfo*>(hub->InvokePlayerInfo()) : nullptr;
  if (!card) {
    PanelsLog(list.empty() ? "no friend for the player card" : "no player card");
    return false;
  }
  // A copy of the summary, whose id is then set from GetFriendId. That id goes into mCardId before
  // the card opens, and Play waits for the record that bears it.
  Def::RoleTip tip = list.front()->buddy();
  tip.set_id(FriendManager::GetFriendId(*list.front()));
  mCardId = tip.id();
  PanelsLog("opening the player card of " + tip.name());
  card->ShowRoleBrief(tip);
  return true;
}

// Waits, however long, for the pop-up to offer a piece.
void AutoHubPanels::_TakeOffer() {
  UILobby* hub = Lobby::UI();
  UIRecommandEquipPl* recom = hub ? hub->mRecomEqPl.Get() : nullptr;
  // A shown pop-up with id 0 offers nothing yet, so the stage stays as it is and looks again next
  // frame.
  if (!recom || !recom->IsShown() || recom->mCurEqit == 0) return;
  const ItemPtr piece = recom->CurItem();
  // Kept because the pop-up may move on after the tap; _WaitWorn looks for this id.
  mPieceId = recom->mCurEqit;
  PanelsLog("the pop-up recommends " + (piece ? piece->name() : std::to_string(mPieceId)) + "; wearing it");
  engine::GameObject* button = nullptr;
  // The button is looked for under the fading part of the pop-up. If it is not found, the pop-up's
  // handler is called directly.
  if (widgets::Animator* fade = recom->antFade.Get())
    if (engine::Transform* t = fade->transform()->Find("Equip")) button = t->gameObject();
  if (button) widgets::Click(button);
  else recom->OnEquipNow();
  PanelsLog("request Msg.OperItems.Req: wear " + std::to_string(mPieceId) + " (200301)");
  mAdvice = Advice::wearing;
  // Restarted here, as the time spent waiting for an offer must not count against the answer.
  mAdviceTime = 0;
}

// Takes the piece's presence in the role's equipment list as the answer, and does not listen for a
// message. Without a role or a list, nothing counts as worn and the time limit decides.
void AutoHubPanels::_WaitWorn() {
  MainRole* me = PlayerManager::CurMainRole();
  ItemPtr worn;
  if (me && me->mEquipList)
    for (const ItemPtr& it : me->mEquipList->lstItem)
      if (it && it->src.id() == mPieceId) worn = it;
  // A piece found in the very frame the time runs out still counts as worn.
  if (!worn && mAdviceTime < kRoadAnswerSeconds) return;
  PanelsLog(worn ? "answer Msg.OperItems.Res: " + worn->name() + " worn in field " + std::to_string(worn->src.field())
                 : "no answer came; going on");
  // Update does nothing more in this state, so one piece is taken and later offers are left alone.
  mAdvice = Advice::done;
}
