/*
 * Presents a cleared dungeon: the gains are split into a material bonus and one reward, and the
 * reward is revealed by a card flip. ShowResult stores the gains and leaves a callback with the
 * flip; when that fires, OnFlipCardDone shows the exit panel and puts the bonus at the chosen
 * card. OnFightAgain checks the player's rights and tickets, asks the server to clear the same
 * scene again and hides both panels until another flip ends.
 */
#include "battle/UIBattleDungeonSucc.h"

#include "Msg/AutoLevel.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/SceneConfUtils.h"
#include "battle/Battle.h"
#include "battle/UIDungeonCardFlip.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "item/ItemProMgr.h"
#include "item/UIItemButton.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIWaitBlock.h"

void UIBattleDungeonSucc::RegisterFields(engine::ComponentTypeBuilder<UIBattleDungeonSucc>& b) {
  AddFields(b);
  b.Field("goBtnFightAgain", &UIBattleDungeonSucc::goBtnFightAgain)
      .Field("lblRestartCost", &UIBattleDungeonSucc::lblRestartCost)
      .Field("mCardFlip", &UIBattleDungeonSucc::mCardFlip)
      .Field("goExitOP", &UIBattleDungeonSucc::goExitOP)
      .Field("btnCost1", &UIBattleDungeonSucc::btnCost1)
      .Field("btnCost2", &UIBattleDungeonSucc::btnCost2)
      .Field("btnReflip", &UIBattleDungeonSucc::btnReflip)
      .Field("txtCurYB", &UIBattleDungeonSucc::txtCurYB)
      .Field("txtCurTicket", &UIBattleDungeonSucc::txtCurTicket)
      .Field("btnRewMtrl", &UIBattleDungeonSucc::btnRewMtrl)
      .Field("goExtraRew", &UIBattleDungeonSucc::goExtraRew)
      .Field("getJingpo", &UIBattleDungeonSucc::getJingpo);
}

// Decides where a gain is shown: these go to the bonus cell, anything else to the flipped card. A
// new material has to be listed here or it would take the card's place.
bool UIBattleDungeonSucc::IsMaterial(int32_t idx) {
  switch (idx) {
    case 201001: case 203020: case 203456: case 203457: case 203459: case 203460: case 203461: case 203462: case 203463:
      return true;
    default:
      return false;
  }
}

void UIBattleDungeonSucc::_OnStart() {
  // Both stay hidden until OnFlipCardDone, so the player sees the reward before the exit panel.
  FormKit::Show(goExitOP, false);
  FormKit::Show(goExtraRew, false);
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) {
    audio->PlaySound("common/victorybg", 0.5f, 1, PubAudioPlayer::ePubAudioType::ui1);
    audio->PlaySound("common/victorysound", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
  }
  if (widgets::Label* l = lblRestartCost.Get())
    l->SetText(std::to_string(CounterConf::Instance().GetCounterValue(CONST_ATLAS_RECHALLENGE_COST, 0)));
  StartCoroutine(_crShowButtons());
  _ShowMoney();
  // Joined through mLifelong so that OnDestroy can leave both sources with one call; a join made
  // elsewhere would not be undone there.
  mLifelong.Join(&ItemPackage::Cur, this);
  mLifelong.JoinInstance<MainRoleNotifier>(this);
}

void UIBattleDungeonSucc::OnDestroy() {
  mLifelong.LeaveAll();
}

// Timed from the start of the form, independently of how long the card flip takes.
engine::Routine UIBattleDungeonSucc::_crShowButtons() {
  co_await engine::WaitForSeconds(kButtonsSeconds);
  FormKit::Show(btnBack, true);
  FormKit::Show(goBtnFightAgain, true);
}

// Without a bag both amounts read 0.
void UIBattleDungeonSucc::_ShowMoney() {
  const ItemPackage* bag = ItemPackage::Cur();
  if (widgets::Label* l = txtCurYB.Get()) l->SetText(std::to_string(bag ? bag->GetYBNum() : 0));
  if (widgets::Label* l = txtCurTicket.Get()) l->SetText(std::to_string(bag ? bag->GetTicket() : 0));
}

void UIBattleDungeonSucc::ShowResult(const Msg::PassLevel::Res& /*res*/, const ItemContainer& gains) {
  cnItemGain = gains;
  const Battle* b = Battle::Cur();
  UIDungeonCardFlip* flip = mCardFlip.Get();
  // The gains are already stored at this point, but with no battle, no items or no flip nothing is
  // revealed.
  if (!b || cnItemGain.Count() < 1 || !flip) return;
  // Each result's bonus is its own: a later clear without materials shows none.
  lerpValue = 0;
  int32_t mtrl = 0;
  ItemPtr rew;
  // The last match of each kind wins and stacks are not added up. Gains of 201001 x5 and one other
  // item give a bonus of 5 and put the other item on the card.
  for (const ItemPtr& it : cnItemGain.lstItem) {
    if (!it) continue;
    if (IsMaterial(it->src.idx())) {
      mtrl = it->src.idx();
      lerpValue = it->src.stack();
    } else {
      rew = it;
    }
  }
  // Only logged: the flip still runs with an empty reward, so its end can still bring up the exit
  // panel.
  if (!rew) LogMgr::LogError(LogMgr::LOG_UI, GameLang::GetText(184));
  const auto* row = b->SceneConf();
  flip->ShowCard(rew, row ? row->group_b() : 0);
  // The callback holds a handle instead of this, so a flip that ends after the form is gone does
  // nothing.
  engine::Handle<UIBattleDungeonSucc> self(this);
  flip->cbOnFlipDone = [self] {
    if (UIBattleDungeonSucc* f = self.Get()) f->OnFlipCardDone();
  };
  // Without a material among the gains, the cell falls back to looking up ITEM_JINGPO.
  if (UIItemButton* cell = btnRewMtrl.Get()) cell->ShowItemContent(cnItemGain.FindByIndex(mtrl != 0 ? mtrl : ITEM_JINGPO));
}

void UIBattleDungeonSucc::OnFlipCardDone() {
  // Comes before the check on the bonus, so a form without goExtraRew still offers its exit.
  FormKit::Show(goExitOP, true);
  engine::GameObject* extra = goExtraRew.Get();
  if (!extra) return;
  extra->SetActive(true);
  if (widgets::Label* l = getJingpo.Get()) l->SetText(std::to_string(lerpValue));
  const UIDungeonCardFlip* flip = mCardFlip.Get();
  // The bonus is laid over the card the player picked; with no picked card it keeps its own
  // position.
  if (const UIDungeonCardFlipCard* sel = flip ? flip->mSelCard.Get() : nullptr)
    extra->transform()->SetPosition(sel->transform()->position());
}

// The conditions are tested in turn and the first that fails gives its message: at least one day
// left on the monthly card, an entry left for the atlas category, then a ticket in the bag.
void UIBattleDungeonSucc::OnFightAgain() {
  const MainRole* me = PlayerManager::CurMainRole();
  const int32_t days = me ? me->GetCounterNum(COUNTER_MONTHLY_OFFER_REST, 0) : 0;
  LogMgr::Log(LogMgr::LOG_DEBUG, "月卡剩余天数" + std::to_string(days));
  if (days < 1) {
    HUDInfo::ShowErrorMsg("需要激活月卡");
    return;
  }
  if (SceneConfUtils::GetSceneTicketStatusByCate(SCENE_PVE_ATLAS).nRemainTicket < 1) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(187));
    return;
  }
  const ItemPackage* bag = ItemPackage::Cur();
  const Battle* b = Battle::Cur();
  if (bag && bag->GetTicket() >= 1 && b) {
    Msg::AutoLevel::Req req;
    // The request names the scene of the current battle, so the same dungeon is cleared again.
    req.set_scene_id(b->SceneIdx());
    req.set_type(AUTOLEVEL_ATLAS);
    if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.AutoLevel.Req", req);
    UIWaitBlock::ShowUI(GameLang::GetText(188));
    // Hidden again as in _OnStart, so the next finished flip reveals them afresh.
    FormKit::Show(goExitOP, false);
    FormKit::Show(goExtraRew, false);
    return;
  }
  const auto pro = ItemProMgr::Instance().Find(ITEM_TICKET);
  HUDInfo::ShowErrorMsg(TextFormat::FormatData(GameLang::GetText(191), pro ? pro->name() : std::string()));
}

bool UIBattleDungeonSucc::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // The end of the flip can arrive as a message as well as through the callback; a second run
  // merely sets the same state again.
  if (name == "OnFightAgain") OnFightAgain();
  else if (name == "OnFlipCardDone") OnFlipCardDone();
  else return UIBattleWin::ReceiveMessage(name, arg);
  return true;
}
