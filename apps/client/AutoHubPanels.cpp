#include "AutoHubPanels.h"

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

UIPlayerInfo* ShownCard() {
  UILobby* hub = Lobby::UI();
  auto* card = hub ? dynamic_cast<UIPlayerInfo*>(hub->mPlayerInfo.Get()) : nullptr;
  return card && card->eStatus() == UIForm::show ? card : nullptr;
}
}  // namespace

void AutoHubPanels::Update() {
  const float dt = engine().time().deltaTime;
  mCardTime += dt;
  mAdviceTime += dt;
  switch (mCard) {
    case Card::wait: {
      UILobby* hub = Lobby::UI();
      if (!Held() && hub && !hub->GetActiveModalForm()) mCard = Card::open;
      break;
    }
    case Card::open: _OpenCard(); break;
    case Card::showing: _WaitCard(); break;
    case Card::energy: _OpenEnergy(); break;
    case Card::energyShown: _CloseEnergy(); break;
    case Card::done: break;
  }
  switch (mAdvice) {
    case Advice::offered: _TakeOffer(); break;
    case Advice::wearing: _WaitWorn(); break;
    case Advice::done: break;
  }
}

// The friend list opens the card from the friend's summary.
void AutoHubPanels::_OpenCard() {
  FriendManager* friends = FriendManager::Cur();
  const auto list = friends ? friends->GetFriendsByStatus(FriendManager::BUDDY_STATUS_NORMAL) : std::vector<BuddyPtr>{};
  UILobby* hub = Lobby::UI();
  auto* card = hub && !list.empty() ? dynamic_cast<UIPlayerInfo*>(hub->InvokePlayerInfo()) : nullptr;
  if (!card) {
    PanelsLog(list.empty() ? "no friend for the player card" : "no player card");
    mCard = Card::done;
    return;
  }
  Def::RoleTip tip = list.front()->buddy();
  tip.set_id(FriendManager::GetFriendId(*list.front()));
  mCardId = tip.id();
  PanelsLog("opening the player card of " + tip.name());
  card->ShowRoleBrief(tip);
  mCard = Card::showing;
  mCardTime = 0;
}

void AutoHubPanels::_WaitCard() {
  UIPlayerInfo* card = ShownCard();
  const bool full = card && card->mRole && card->mRole->id() == mCardId;
  if (!full && mCardTime < kRoadAnswerSeconds) return;
  PanelsLog(full ? "the card shows " + card->txtName->text() + " " + card->txtLv->text() +
                       (card->btnDelFriend && card->btnDelFriend->gameObject()->activeSelf() ? ", a friend" : "")
                 : "no role record came for the card");
  if (card) card->OnClose();
  PanelsLog("closed the player card");
  mCard = Card::energy;
}

void AutoHubPanels::_OpenEnergy() {
  engine::GameObject* button = nullptr;
  if (UILobby* hub = Lobby::UI())
    if (UIMyPlayerPanel* panel = hub->plMyPlayer.Get())
      if (engine::Transform* t = panel->transform()->Find("Energy")) button = t->gameObject();
  if (!button) {
    PanelsLog("no energy button");
    mCard = Card::done;
    return;
  }
  PanelsLog("tapping the energy button");
  widgets::Click(button);
  mCard = Card::energyShown;
  mCardTime = 0;
}

void AutoHubPanels::_CloseEnergy() {
  const auto shown = engine().FindObjectsOfType<UIPlayerEnergyInfo>();
  if (shown.empty() && mCardTime < kRoadAnswerSeconds) return;
  if (shown.empty()) PanelsLog("no energy pop-up");
  for (UIPlayerEnergyInfo* info : shown) info->OnClose();
  if (!shown.empty()) PanelsLog("closed the energy pop-up");
  mCard = Card::done;
}

// Waits, however long, for the pop-up to offer a piece.
void AutoHubPanels::_TakeOffer() {
  UILobby* hub = Lobby::UI();
  UIRecommandEquipPl* recom = hub ? hub->mRecomEqPl.Get() : nullptr;
  if (!recom || !recom->IsShown() || recom->mCurEqit == 0) return;
  const ItemPtr piece = recom->CurItem();
  mPieceId = recom->mCurEqit;
  PanelsLog("the pop-up recommends " + (piece ? piece->name() : std::to_string(mPieceId)) + "; wearing it");
  engine::GameObject* button = nullptr;
  if (widgets::Animator* fade = recom->antFade.Get())
    if (engine::Transform* t = fade->transform()->Find("Equip")) button = t->gameObject();
  if (button) widgets::Click(button);
  else recom->OnEquipNow();
  PanelsLog("request Msg.OperItems.Req: wear " + std::to_string(mPieceId) + " (200301)");
  mAdvice = Advice::wearing;
  mAdviceTime = 0;
}

void AutoHubPanels::_WaitWorn() {
  MainRole* me = PlayerManager::CurMainRole();
  ItemPtr worn;
  if (me && me->mEquipList)
    for (const ItemPtr& it : me->mEquipList->lstItem)
      if (it && it->src.id() == mPieceId) worn = it;
  if (!worn && mAdviceTime < kRoadAnswerSeconds) return;
  PanelsLog(worn ? "answer Msg.OperItems.Res: " + worn->name() + " worn in field " + std::to_string(worn->src.field())
                 : "no answer came; going on");
  mAdvice = Advice::done;
}
