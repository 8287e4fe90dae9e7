#include "AutoHubPanels.h"

#include "AutoShop.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/social/FriendManager.h"
#include "item/EquipmentList.h"
#include "item/ItemPackage.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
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

void AutoHubPanels::_Next(Stage s) {
  mStage = s;
  mTime = 0;
}

void AutoHubPanels::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      // Over a bare hub, once the town's other steps are through with their forms.
      const auto* shop = gameObject()->GetComponent<AutoShop>();
      UILobby* hub = Lobby::UI();
      if (shop && shop->IsDone() && hub && !hub->GetActiveForm()) _Next(Stage::card);
      break;
    }
    case Stage::card: _OpenCard(); break;
    case Stage::carding: _WaitCard(); break;
    case Stage::offer: _TakeOffer(); break;
    case Stage::wearing: _WaitWorn(); break;
    case Stage::done: break;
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
    _Next(Stage::offer);
    return;
  }
  Def::RoleTip tip = list.front()->buddy();
  tip.set_id(FriendManager::GetFriendId(*list.front()));
  mCardId = tip.id();
  PanelsLog("opening the player card of " + tip.name());
  card->ShowRoleBrief(tip);
  _Next(Stage::carding);
}

void AutoHubPanels::_WaitCard() {
  UIPlayerInfo* card = ShownCard();
  const bool full = card && card->mRole && card->mRole->id() == mCardId;
  if (!full && mTime < kAnswerSeconds) return;
  PanelsLog(full ? "the card shows " + card->txtName->text() + " " + card->txtLv->text() +
                       (card->btnDelFriend && card->btnDelFriend->gameObject()->activeSelf() ? ", a friend" : "")
                 : "no role record came for the card");
  if (card) card->OnClose();
  PanelsLog("closed the player card");
  _Next(Stage::offer);
}

void AutoHubPanels::_TakeOffer() {
  UILobby* hub = Lobby::UI();
  UIRecommandEquipPl* recom = hub ? hub->mRecomEqPl.Get() : nullptr;
  if (!recom || !recom->IsShown() || recom->mCurEqit == 0) {
    if (mTime < kAnswerSeconds) return;
    PanelsLog("no equipment advice");
    _Next(Stage::done);
    return;
  }
  const ItemPtr piece = recom->CurItem();
  mPieceId = recom->mCurEqit;
  PanelsLog("the pop-up recommends " + (piece ? piece->name() : std::to_string(mPieceId)) + "; wearing it");
  engine::GameObject* button = nullptr;
  if (widgets::Animator* fade = recom->antFade.Get())
    if (engine::Transform* t = fade->transform()->Find("Equip")) button = t->gameObject();
  if (button) widgets::Click(button);
  else recom->OnEquipNow();
  PanelsLog("request Msg.OperItems.Req: wear " + std::to_string(mPieceId) + " (200301)");
  _Next(Stage::wearing);
}

void AutoHubPanels::_WaitWorn() {
  MainRole* me = PlayerManager::CurMainRole();
  ItemPtr worn;
  if (me && me->mEquipList)
    for (const ItemPtr& it : me->mEquipList->lstItem)
      if (it && it->src.id() == mPieceId) worn = it;
  if (!worn && mTime < kAnswerSeconds) return;
  PanelsLog(worn ? "answer Msg.OperItems.Res: " + worn->name() + " worn in field " + std::to_string(worn->src.field())
                 : "no answer came; going on");
  _Next(Stage::done);
}
