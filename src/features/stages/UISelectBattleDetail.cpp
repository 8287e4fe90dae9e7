/*
 * Fills the stage detail panel from one scene row and carries the player from there into the
 * stage. ShowPve keeps the row in mPveConf, and the button handlers work from it and return early
 * while it is empty. Starting runs from OnInviteFriend through EnterBattleScene to OnEnterBattle,
 * and a check on the way can divert it to a warning, the energy purchase, the friend invite or the
 * purchase of entries. isHidePve and isOpenBattleFail, both set while showing, decide which
 * diversions apply.
 */
#include "features/stages/UISelectBattleDetail.h"

#include <string>

#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "actor/SceneConfUtils.h"
#include "battle/BattleResultFailConf.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/AtlasCache.h"
#include "features/stages/UIBattleAutoPl.h"
#include "features/stages/UIPveNPCAndRewards.h"
#include "features/stages/UISelectBattle.h"
#include "features/social/UIFriendInvite.h"
#include "features/social/UIFriendSelect.h"
#include "item/ItemPackage.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/PlayerPVEHistory.h"
#include "lobby/UILobby.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

namespace {
const MainRole* DetailMe() {
  PlayerManager* pm = PlayerManager::Cur();
  return pm ? pm->m_MainRole : nullptr;
}
// Without a manager the function counts as closed.
bool DetailFunctionOpen(int32_t f) {
  LobbyFunctionOpenMgr* m = LobbyFunctionOpenMgr::Cur();
  return m && m->IsFunctionOpen(f);
}
}  // namespace

void UISelectBattleDetail::Awake() {
  i64SelFriend = 0;
  sInstance = this;
}

// The flag is set after ShowPve because ShowPve clears it. While set, it skips the weak-combat
// warning and the friend invite, and refuses the purchase of entries.
void UISelectBattleDetail::ShowHidePve(const Config::SceneBase::Item* stage) {
  ShowPve(stage);
  isHidePve = true;
}

void UISelectBattleDetail::ShowPve(const Config::SceneBase::Item* stage) {
  isHidePve = false;
  // Cleared before the null test, so a null stage leaves no row for the buttons to act on, though
  // the widgets keep their old content.
  mPveConf.reset();
  if (!stage) return;
  mPveConf = *stage;
  const Config::SceneBase::Item& s = *mPveConf;
  if (widgets::Sprite* pic = picIcon.Get()) {
    const std::string& icon = s.icon();
    const size_t slash = icon.find('/');
    // Accepts exactly one slash: "a/b" takes sprite "b" from atlas "a", while "b" or "a/b/c"
    // leaves the picture as it was.
    if (slash != std::string::npos && icon.find('/', slash + 1) == std::string::npos) {
      if (widgets::Atlas* a = AtlasCache::Instance().GetAtlas(icon.substr(0, slash))) {
        pic->SetAtlas(a);
        pic->SetSpriteName(icon.substr(slash + 1));
      }
    }
  }
  FormKit::SetText(txtPveName, s.name());
  FormKit::SetText(txtPveDesc, s.brief());
  nRecommend = SceneConfUtils::GetRecommendCombat(s);
  FormKit::SetText(txtPveBE, TextFormat::Format(FormKit::Text(296), nRecommend));
  FormKit::SetText(txtPveGold, TextFormat::Format(FormKit::Text(297), s.gold()));
  FormKit::SetText(txtPveExp, TextFormat::Format(FormKit::Text(298), s.exp()));
  FormKit::SetText(txtPveGlory, TextFormat::Format(FormKit::Text(299), s.glory()));
  FormKit::SetText(txtCostEnergy, TextFormat::Format(FormKit::Text(300), SceneConfUtils::GetSceneCostEnergy(s)));
  // Reset on each showing so that one stage's verdict does not carry over to the next. Only the
  // colouring call below can set it, so it stays false without a main role or a combat label.
  isOpenBattleFail = false;
  if (const MainRole* me = DetailMe()) {
    nCombat = me->mRoleInfo.combat();
    if (widgets::Label* l = txtCombat.Get()) {
      l->SetText(std::to_string(nCombat));
      // The shared bands give the exact tenth the band above it, so no gap keeps an old colour.
      if (UIUtils::SetCombatTxtColor(l, nRecommend, nCombat) == -3) isOpenBattleFail = true;
    }
    FormKit::SetText(txtRecomCombat, std::to_string(nRecommend));
  }
  const Def::Level* hist = PlayerPVEHistory::Instance().FindByScene(s.idx());
  // With 2 stars, indexes 0 and 1 light up and the rest go dark; a stage without history lights
  // none.
  for (size_t i = 0; i < arStars.size(); ++i)
    if (widgets::Sprite* st = arStars[i].Get()) st->gameObject()->SetActive(hist && int32_t(i) < hist->star());
  const bool perfect = hist && hist->star() > 2;
  if (UIBattleAutoPl* pl = uiBattleAuto.Get()) {
    pl->mParent = this;
    const bool on = perfect && DetailFunctionOpen(int32_t(eLobbyFuncSys::autobattle));
    pl->gameObject()->SetActive(on);
    if (on) pl->RefreshUI();
  }
  // Passes the address of the panel's own row, which lasts only until mPveConf is next reset.
  if (UIPveNPCAndRewards* npc = mplNpcRewards.Get()) npc->ShowPve(&s);
  _ShowRemainTimes();
  FormKit::Show(picAlreadyPerfect, perfect);
  LogMgr::Log(LogMgr::LOG_SYSTEM, "stage detail: " + std::to_string(s.idx()) + " " + s.name() + ", combat " +
                                      std::to_string(nCombat) + " of " + std::to_string(nRecommend) +
                                      (isOpenBattleFail ? " (too weak)" : ""));
}

void UISelectBattleDetail::_ShowRemainTimes() {
  if (!mPveConf) return;
  const bool ticket = SceneConfMgr::Instance().CheckSceneNeedTicket(mPveConf->cate());
  FormKit::Show(goRemainTimes, ticket);
  if (!ticket) return;
  const auto st = SceneConfUtils::GetSceneTicketStatus(mPveConf->idx());
  FormKit::SetText(txtRemainTimes, TextFormat::Format(FormKit::Text(st.nRemainTicket > 0 ? 310 : 309), st.nRemainTicket, st.nMaxFreeTicket));
  // The buy button appears only at zero remaining entries, and not at all for the ancient
  // category.
  FormKit::Show(btnRemainTimesBuy, st.nRemainTicket < 1 && mPveConf->cate() != SCENE_PVE_ANCIENT);
}

void UISelectBattleDetail::OnInviteFriend() {
  if (!mPveConf) return;
  // Only a normal, non-hidden stage judged too weak stops here; the tip gets both combat figures
  // and nothing is entered by this call.
  if (isOpenBattleFail && mPveConf->cate() == SCENE_PVE_NORMAL && !isHidePve) {
    BattleResultFailConf::Instance();
    if (UISelectBattle* form = UISelectBattle::Cur()) form->ShowBattleWarnTip(nCombat, nRecommend, *mPveConf);
    return;
  }
  EnterBattleScene();
}

// The caller must have checked mPveConf, which is dereferenced here untested. A cost of 0 passes
// even without a bag; otherwise a missing bag counts as short. Failure also opens the energy
// purchase, so this is more than a query.
bool UISelectBattleDetail::_EnergyEnough() {
  const int32_t e = SceneConfUtils::GetSceneCostEnergy(*mPveConf);
  const ItemPackage* bag = ItemPackage::Cur();
  if (e > 0 && (!bag || bag->GetEnergyNum() < e)) {
    LogMgr::Log(LogMgr::LOG_SYSTEM, "stage detail: energy short for " + std::to_string(mPveConf->idx()));
    if (UILobby* hub = Lobby::UI()) hub->InvokeBuyEnergy();
    return false;
  }
  return true;
}

void UISelectBattleDetail::EnterBattleScene() {
  if (!mPveConf || !_EnergyEnough()) return;
  UIFriendInvite* inv = friendGO.Get();
  // An elite stage stops at the invite panel, without requesting the scene. The other cases,
  // including a missing invite panel or a closed friend function, go straight on.
  if (mPveConf->cate() == SCENE_PVE_ELITE && inv && DetailFunctionOpen(int32_t(eLobbyFuncSys::friend_)) && !isHidePve) {
    inv->gameObject()->SetActive(true);
    if (UIFriendInvite* live = UIFriendInvite::Instance()) live->nCate = SCENE_PVE_ELITE;
    return;
  }
  OnEnterBattle();
}

void UISelectBattleDetail::OnEnterBattle() {
  // Energy is tested again because this can be called on its own, apart from EnterBattleScene.
  if (!mPveConf || !_EnergyEnough()) return;
  const int32_t idx = mPveConf->idx();
  const int32_t used = SceneConfUtils::GetSceneCurPassTimes(idx);
  const int32_t free = SceneConfUtils::GetSceneTypeTicketFreeTimes(mPveConf->cate());
  // With 3 free entries, a third pass already used leads to the purchase, while 2 used goes on. A
  // panel without the remaining-times label skips this test.
  if (used >= free && txtRemainTimes.Get()) {
    OnBtnResetTimes();
    return;
  }
  gameObject()->SetActive(false);
  UIWaitBlock::ShowUI(FormKit::Text(301));
  LogMgr::Log(LogMgr::LOG_SYSTEM, "stage detail: entering " + std::to_string(idx));
  SceneManager::Instance().ReqChangeScene(idx);
  HUDInfo::Instance().HideUIMiniNPC();
}

void UISelectBattleDetail::OnBtnResetTimes() {
  if (!mPveConf) return;
  const auto st = SceneConfUtils::GetSceneTicketStatus(mPveConf->idx());
  if (isHidePve) {
    HUDInfo::ShowErrorMsg(FormKit::Text(286));
    return;
  }
  // With 2 of 5 purchases made, the box offers the current price and 3 more. Once they are used
  // up, a player below the top VIP level is guided to upgrade, and one at the top gets a plain
  // message.
  if (st.nCurBuy < st.nMaxBuy) {
    // The box can outlast the panel, so the callback holds a handle and tests it instead of
    // capturing this.
    engine::Handle<UISelectBattleDetail> self(this);
    UIMessageBox::ShowMessage(FormKit::Text(305), TextFormat::Format(FormKit::Text(304), st.nCurBuyCost, st.nMaxBuy - st.nCurBuy),
                              [self](UIMessageBox::Message& m) {
                                if (self) self->OnConfirmResetTimes(m);
                              },
                              {});
    return;
  }
  const MainRole* me = DetailMe();
  const int32_t vip = me ? me->mRoleInfo.vip() : 0;
  if (vip < ClientSettings::nMaxVIP) {
    if (UILobby* hub = Lobby::UI()) hub->GuideToUpgradeVIP(FormKit::Text(303));
  } else {
    HUDInfo::ShowErrorMsg(FormKit::Text(302));
  }
}

void UISelectBattleDetail::OnConfirmResetTimes(UIMessageBox::Message& m) {
  // The panel may have been closed while the box was open, so the row is tested again.
  if (m.result != UIMessageBox::RESULT_OK || !mPveConf) return;
  const int32_t idx = mPveConf->idx();
  // The price is read afresh at confirmation, not taken from the box's text, since the purchase
  // count may have moved meanwhile.
  const int32_t cost = SceneConfUtils::GetSceneCurBuyCost(idx, SceneConfUtils::GetSceneCurBuyTimes(idx));
  const ItemPackage* bag = ItemPackage::Cur();
  if (!bag || bag->GetYBNum() < cost) {
    UIMessageBox::ShowMessage(FormKit::Text(306), FormKit::Text(1128));
    return;
  }
  LogMgr::Log(LogMgr::LOG_SYSTEM, "stage detail: buying entries of " + std::to_string(idx));
  // Only sends the request; no count changes here, and the shown times are redrawn through
  // OnCounterUpdate.
  ScriptInterface::MainRoleScriptInterface::ResetTicket(EVENT_SCENE_RESET, idx);
  UIWaitBlock::ShowUI(FormKit::Text(308));
}

void UISelectBattleDetail::OnConfirmCharge(UIMessageBox::Message& m) {
  if (m.result != UIMessageBox::RESULT_OK) return;
  if (UILobby* hub = Lobby::UI()) hub->InvokeUICharge();
}

void UISelectBattleDetail::OnBtnSelFriend() {
  UILobby* hub = Lobby::UI();
  auto* picker = hub ? dynamic_cast<UIFriendSelect*>(hub->InvokeUIFriendSel()) : nullptr;
  if (!picker) return;
  engine::Handle<UISelectBattleDetail> self(this);
  picker->mSelectCallBack = [self](const Player* p) {
    if (self) self->cbSelFriend(p);
  };
}

void UISelectBattleDetail::cbSelFriend(const Player* player) {
  // A null player keeps the earlier choice; 0, set in Awake, means none yet.
  if (player) i64SelFriend = player->mRoleInfo.id();
}

void UISelectBattleDetail::OnCounterUpdate() {
  _ShowRemainTimes();
  if (UIBattleAutoPl* pl = uiBattleAuto.Get()) pl->RefreshUI();
}

void UISelectBattleDetail::OnClose() {
  mPveConf.reset();
  gameObject()->SetActive(false);
  HUDInfo::Instance().HideUIMiniNPC();
}

// Closes like OnClose but leaves the mini NPC showing.
void UISelectBattleDetail::OnBtnBG() {
  mPveConf.reset();
  gameObject()->SetActive(false);
}

// True means the name was recognised, even if the handler returned early; unknown names give
// false.
bool UISelectBattleDetail::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnInviteFriend") OnInviteFriend();
  else if (name == "OnBtnResetTimes") OnBtnResetTimes();
  else if (name == "OnBtnSelFriend") OnBtnSelFriend();
  else if (name == "OnClose") OnClose();
  else if (name == "OnBtnBG") OnBtnBG();
  else return false;
  return true;
}
