/*
 * Decides whether a sweep may start and how its rounds are paid, then hands it to the hub. Both
 * sweep buttons lead to _DoAutoBattle, which starts at once, asks for a paid confirmation, or
 * offers more entries. The answers come back later through message box callbacks, so the confirm
 * methods read the currency held and the prices again instead of relying on what the box showed.
 * The stage comes from mParent, and the round count of the second button from the last RefreshUI.
 */
#include "features/stages/UIBattleAutoPl.h"

#include <algorithm>
#include <any>
#include <string>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/SceneConfUtils.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "features/stages/UISelectBattleDetail.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "scene/SceneConfMgr.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIWaitBlock.h"

namespace {
// Without an item package the count is 0, so Split would treat the rounds as paid ones.
int32_t PlTickets() {
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetItemNum(UIBattleAutoPl::ITEM_AUTOLEVEL) : 0;
}
int32_t PlPremium() {
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetYBNum() : 0;
}
int32_t PlVip() {
  PlayerManager* pm = PlayerManager::Cur();
  return pm && pm->m_MainRole ? pm->m_MainRole->mRoleInfo.vip() : 0;
}
}  // namespace

// With 10 rounds and 4 tickets, nTicket is 4 and nYB is 6; with 12 tickets they are 10 and 0. The
// max keeps surplus tickets from giving a negative paid count.
AutoBattleStartParam UIBattleAutoPl::Split(int32_t stage, int32_t n, int32_t tickets) {
  AutoBattleStartParam p;
  p.nSceneIdx = stage;
  p.nTicket = std::min(tickets, n);
  p.nYB = std::max(0, n - tickets);
  return p;
}

int32_t UIBattleAutoPl::TicketPrice() {
  ItemProMgr::Row row = ItemProMgr::Instance().Find(ITEM_AUTOLEVEL);
  return row ? row->buy_price() : 1;
}

// Works out nAutoCount, which OnAutoBattle10 uses later, so it has to run again after entries or
// the stage change. The count is 10 for a stage without entry limits, otherwise the entries left:
// 3 allowed and 1 used gives 2. At 0 the label changes but the button stays enabled, since a press
// then leads to the offer of more entries.
void UIBattleAutoPl::RefreshUI() {
  if (engine::GameObject* g = goCant.Get()) g->SetActive(false);
  if (engine::GameObject* g = plOP.Get()) g->SetActive(true);
  if (widgets::Button* b = btnAuto1.Get()) b->SetIsEnabled(true);
  if (widgets::Button* b = btnAuto10.Get()) b->SetIsEnabled(true);
  UISelectBattleDetail* d = mParent.Get();
  if (d && d->mPveConf) {
    nAutoCount = 10;
    if (SceneConfMgr::Instance().CheckSceneNeedTicket(d->mPveConf->cate()))
      nAutoCount = SceneConfUtils::GetSceneTypeTicketFreeTimes(d->mPveConf->cate()) -
                   SceneConfUtils::GetSceneCurPassTimes(d->mPveConf->idx());
    if (widgets::Label* l = txtAuto10.Get())
      l->SetText(nAutoCount < 1 ? FormKit::Text(237) : TextFormat::Format(FormKit::Text(238), nAutoCount));
  }
  if (widgets::Label* l = txtCurTicket.Get()) l->SetText(std::to_string(PlTickets()));
}

void UIBattleAutoPl::OnAutoBattle1() { _DoAutoBattle(1); }

// The VIP level gates just this button; a single sweep has no such condition.
void UIBattleAutoPl::OnAutoBattle10() {
  if (PlVip() >= ClientSettings::nTenRaidsVIP) _DoAutoBattle(nAutoCount);
  else HUDInfo::ShowErrorMsg(TextFormat::Format(FormKit::Text(223), ClientSettings::nTenRaidsVIP));
}

void UIBattleAutoPl::OnClose() { gameObject()->SetActive(false); }

// Reads the parent and its stage row without testing them, so call it only after both are known to
// exist, as _DoAutoBattle does.
bool UIBattleAutoPl::_CheckRemainNum() const {
  const UISelectBattleDetail* d = mParent.Get();
  if (!SceneConfMgr::Instance().CheckSceneNeedTicket(d->mPveConf->cate())) return true;
  return SceneConfUtils::GetSceneCurPassTimes(d->mPveConf->idx()) <
         SceneConfUtils::GetSceneTypeTicketFreeTimes(d->mPveConf->cate());
}

// Either n below 1 or no entries left skips the sweep branch and goes on to the offer of more
// entries. That is how a count of 0 from RefreshUI is handled.
void UIBattleAutoPl::_DoAutoBattle(int32_t n) {
  UISelectBattleDetail* d = mParent.Get();
  if (!d || !d->mPveConf) return;
  const int32_t stage = d->mPveConf->idx();
  // The box callbacks hold this handle instead of the bare pointer, because the panel may be
  // destroyed while a box is open; the callback then does nothing.
  engine::Handle<UIBattleAutoPl> self(this);
  if (n >= 1 && _CheckRemainNum()) {
    const ItemPackage* bag = ItemPackage::Cur();
    // Energy must cover the whole sweep: 10 rounds at 6 energy need 60. Testing it before the
    // split means no payment is confirmed for a sweep that lacks energy.
    if (!bag || bag->GetEnergyNum() < n * SceneConfUtils::GetSceneCostEnergy(*d->mPveConf)) {
      LogMgr::Log(LogMgr::LOG_SYSTEM, "sweep panel: energy short for " + std::to_string(n) + " round(s)");
      if (UILobby* hub = Lobby::UI()) hub->InvokeBuyEnergy();
      return;
    }
    const AutoBattleStartParam p = Split(stage, n, PlTickets());
    if (p.nYB < 1) {
      _BeginAutoBattle(p);
      return;
    }
    // Asks first because some rounds cost currency: 6 paid rounds at a price of 5 show 30. The
    // split travels in the box's data and comes back to OnConfirmAutoBattle.
    UIMessageBox::ShowMessage(FormKit::Text(232), TextFormat::Format(FormKit::Text(231), TicketPrice() * p.nYB),
                              [self](UIMessageBox::Message& m) {
                                if (self) self->OnConfirmAutoBattle(m);
                              },
                              std::any(p));
    return;
  }
  // A parent with this flag set gets a plain message here and no offer to buy entries.
  if (d->isHidePve) {
    HUDInfo::ShowErrorMsg(FormKit::Text(286));
    return;
  }
  const auto st = SceneConfUtils::GetSceneTicketStatus(stage);
  if (st.nRemainTicket >= 1 && st.nMaxBuy - st.nCurBuy < 1) {
    if (PlVip() >= ClientSettings::nMaxVIP) HUDInfo::ShowErrorMsg(FormKit::Text(226));
    else if (UILobby* hub = Lobby::UI()) hub->GuideToUpgradeVIP(FormKit::Text(227));
    return;
  }
  const bool remain = st.nRemainTicket >= 1;
  UIMessageBox::ShowMessage(FormKit::Text(remain ? 229 : 225),
                            TextFormat::Format(FormKit::Text(remain ? 228 : 224), st.nCurBuyCost, st.nMaxBuy - st.nCurBuy),
                            [self](UIMessageBox::Message& m) {
                              if (self) self->OnConfirmResetTimes(m);
                            },
                            {});
}

void UIBattleAutoPl::OnConfirmAutoBattle(UIMessageBox::Message& m) {
  if (m.result != UIMessageBox::RESULT_OK) return;
  // The pointer form of any_cast gives null instead of throwing when the data holds another type,
  // so the box must carry exactly an AutoBattleStartParam.
  const auto* p = std::any_cast<AutoBattleStartParam>(&m.data);
  if (!p) return;
  // The paid rounds cost the ticket's price each, so the currency must cover price x rounds.
  if (PlPremium() >= TicketPrice() * p->nYB) {
    _BeginAutoBattle(*p);
    return;
  }
  // Too little currency ends this sweep request: the split is not kept, and after charging the
  // player has to press the sweep button again.
  engine::Handle<UIBattleAutoPl> self(this);
  UIMessageBox::ShowMessage(FormKit::Text(236), FormKit::Text(1124),
                            [self](UIMessageBox::Message& r) {
                              if (self) self->OnConfirmCharge(r);
                            },
                            {});
}

// Parent and stage are looked up anew, since either may have gone while the box was open. The
// price is also taken from the current number of purchases, not from the text shown.
void UIBattleAutoPl::OnConfirmResetTimes(UIMessageBox::Message& m) {
  UISelectBattleDetail* d = mParent.Get();
  if (m.result != UIMessageBox::RESULT_OK || !d || !d->mPveConf) return;
  const int32_t stage = d->mPveConf->idx();
  const int32_t cost = SceneConfUtils::GetSceneCurBuyCost(stage, SceneConfUtils::GetSceneCurBuyTimes(stage));
  if (PlPremium() < cost) {
    UIMessageBox::ShowMessage(FormKit::Text(233), FormKit::Text(1125));
    return;
  }
  ScriptInterface::MainRoleScriptInterface::ResetTicket(EVENT_SCENE_RESET, stage);
  UIWaitBlock::ShowUI(FormKit::Text(235));
}

void UIBattleAutoPl::OnConfirmCharge(UIMessageBox::Message& m) {
  if (m.result != UIMessageBox::RESULT_OK) return;
  if (UILobby* hub = Lobby::UI()) hub->InvokeUICharge();
}

// Nothing is deducted here; the hub receives the split of ticket and paid rounds and runs the
// sweep from it.
void UIBattleAutoPl::_BeginAutoBattle(const AutoBattleStartParam& param) {
  LogMgr::Log(LogMgr::LOG_SYSTEM, "sweep panel: " + std::to_string(param.nTicket) + " ticket and " +
                                      std::to_string(param.nYB) + " paid round(s) of " + std::to_string(param.nSceneIdx));
  if (UILobby* hub = Lobby::UI()) hub->InvokeUIBattleAutoProc(param);
}

bool UIBattleAutoPl::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnAutoBattle1") OnAutoBattle1();
  else if (name == "OnAutoBattle10") OnAutoBattle10();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
