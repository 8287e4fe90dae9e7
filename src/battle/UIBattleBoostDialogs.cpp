/*
 * Runs two purchase forms, the boost choice after a lost ruling duel and the blessing shop. Each
 * is loaded on first use and found again through a static handle. Both read the role's counters as
 * purchases made so far, look up prices in CounterConf by that number, and buy by sending a
 * counter's new value. While up they listen to MainRoleNotifier, so counter updates redraw them.
 */
#include "battle/UIBattleBoostDialogs.h"

#include <string>

#include "actor/MainRole.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/Battle_Duel.h"
#include "combat/UstateMgr.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/BoxCollider.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/FormKit.h"
#include "ui/UIFormManager.h"
#include "ui/UIFormRes.h"
#include "ui/UIView.h"
#include "ui/UIWaitBlock.h"

namespace {
int32_t BoostCounter(int32_t type) {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->GetCounterNum(type, 0) : 0;
}

// One configuration row stands for one purchase, so the row count is the most that can be bought.
int32_t BoostRows(int32_t type) { return int32_t(CounterConf::Instance().GetCounterIncConfList(type).size()); }

// nTime is the number of purchases already made, so 0 asks for the first price. A missing row
// gives an empty text.
std::string BoostPrice(int32_t type, int32_t nTime) {
  const auto* row = CounterConf::Instance().GetCounterIncConf(type, nTime);
  return row ? std::to_string(row->cost_num()) : "";
}

// Goes through the form manager while it and a view exist; otherwise the form hides itself
// directly.
void BoostHide(UIForm* f) {
  if (UIFormManager* fm = UIFormManager::Cur(); fm && UIView::Cur()) fm->HideUIForm(f);
  else f->DoHideUI(true);
}

// A bought-out boost's toggle takes no more touches.
void BoostLock(widgets::Toggle* tg) {
  if (!tg) return;
  if (auto* box = tg->gameObject()->GetComponent<widgets::BoxCollider>()) box->SetEnabled(false);
  tg->SetEnabled(false);
}

// Get() is tested before each use, and an empty handle leads to a new load of the form.
engine::Handle<UIBattleStrong> sStrong;
engine::Handle<UIBattleBlessing> sBlessing;
}  // namespace

// ---- the boost choice ----

void UIBattleStrong::OpenAfterLostDuel() {
  if (Battle_Duel::isRulingSuccess != 2) return;
  // Cleared before anything below can fail, so one lost duel leads to at most one attempt to open
  // the form.
  Battle_Duel::isRulingSuccess = 0;
  UIView* v = UIView::Cur();
  if (!v) {
    LogMgr::LogError(LogMgr::LOG_UI, "UIBattleStrong: no view to open the boost choice in");
    return;
  }
  if (!sStrong.Get()) {
    // Without a modal anchor the form hangs directly under the view.
    engine::Transform* anchor = v->trAnchorFormModal ? v->trAnchorFormModal : v->transform();
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UIBattleResult", "UIBattlegroundfailed", anchor))
      sStrong = go->GetComponent<UIBattleStrong>();
  }
  UIBattleStrong* f = sStrong.Get();
  if (!f) return;
  // Set before ShowForm, so the callback is in place by the time the form is up. It captures
  // nothing and so holds no pointer to the form.
  f->cbResult = [](int32_t choice) { OnBoostChosen(choice); };
  v->ShowForm(f, true, nullptr);
}

void UIBattleStrong::OnBoostChosen(int32_t choice) {
  if (choice < 1 || choice > 3) return;
  // Choices 1, 2 and 3 map to COUNTER_BOOST_ATT plus 0, 1 and 2, so the three boost counters must
  // stay consecutive in the order attack, defence, HP.
  const int32_t counter = COUNTER_BOOST_ATT - 1 + choice;
  // The new total is sent, not a step: with 2 purchases made, 3 goes out.
  ScriptInterface::MainRoleScriptInterface::SendCounter(counter, BoostCounter(counter) + 1);
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  // The state is added to the role's component right away, without waiting for a counter update;
  // choice 1 adds 104, choice 3 adds 106.
  if (me && me->mUstateMgr) me->mUstateMgr->AddUstate(103 + choice, 9999999, 1, 1, nullptr);
}

int32_t UIBattleStrong::Choice() const {
  const widgets::Toggle* cur = tggSel.Get() ? tggSel->GetSelection() : nullptr;
  if (cur && cur == tgAtt.Get()) return 1;
  if (cur && cur == tgDef.Get()) return 2;
  // HP is also the answer when nothing is selected or the toggle group is missing.
  return 3;
}

void UIBattleStrong::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  mShown.JoinInstance<MainRoleNotifier>(this);
  const CounterConf& conf = CounterConf::Instance();
  const int32_t limit = conf.GetCounterValue(COUNTER_TIMES_RELIVE, 0);
  // Noted at show time as the mark that OnCounterUpdate compares later revive counts with.
  nCurRelive = BoostCounter(COUNTER_TIMES_RELIVE);
  // The form stays only while the revive count is below its limit and a price row exists for it;
  // otherwise it closes as soon as it is shown.
  if (nCurRelive < limit && conf.GetCounterIncConf(COUNTER_TIMES_RELIVE, nCurRelive)) _Fill();
  else OnClose();
}

void UIBattleStrong::_Fill() {
  // The entries refer to the form's own label handles, so they are meant for this call only.
  struct Boost {
    int32_t counter;
    const engine::Handle<widgets::Label>& cost;
    const engine::Handle<widgets::Label>& remain;
    int32_t text;
    bool out = false;
  };
  Boost boosts[3] = {{COUNTER_BOOST_ATT, cost1, txtAttRemain, 164},
                     {COUNTER_BOOST_DEF, cost2, txtDefRemain, 165},
                     {COUNTER_BOOST_HP, cost3, txtHpRemain, 166}};
  for (Boost& b : boosts) {
    const int32_t n = BoostCounter(b.counter), k = BoostRows(b.counter);
    // With 5 rows and 2 purchases, the price comes from row 2 and 3 of 5 remain. At 5 purchases
    // the boost is out, the price comes from row 4 and 0 of 5 remain.
    b.out = n >= k;
    // Bought out: the last price stays on show.
    FormKit::SetText(b.cost, BoostPrice(b.counter, n == k ? n - 1 : n));
    FormKit::SetText(b.remain, TextFormat::FormatData(GameLang::GetText(b.text), k - n, k));
  }
  UIToggleGroup* group = tggSel.Get();
  // Attack is preselected as long as it can be bought. After that the selection moves on to
  // defence and then to HP, each time before the bought-out toggle is locked.
  if (!boosts[0].out) {
    if (group && tgAtt.Get()) group->SetSelection(tgAtt.Get(), true);
    return;
  }
  if (group && tgDef.Get()) group->SetSelection(tgDef.Get(), false);
  BoostLock(tgAtt.Get());
  if (!boosts[1].out) return;
  if (group && tgHP.Get()) group->SetSelection(tgHP.Get(), false);
  BoostLock(tgDef.Get());
  // With all three bought out there is nothing left to choose, so the form closes.
  if (boosts[2].out) OnClose();
}

void UIBattleStrong::_OnHide() {
  mShown.LeaveAll();
  UIForm::_OnHide();
}

void UIBattleStrong::OnDestroy() {
  // Repeated from _OnHide for a form that is destroyed without being hidden first, so the notifier
  // is left in either case.
  mShown.LeaveAll();
  UIForm::OnDestroy();
}

void UIBattleStrong::OnClose() { BoostHide(this); }

void UIBattleStrong::OnBuy() {
  UIWaitBlock::ShowUI(GameLang::GetText(167));
  // The choice is read and passed on while the form is still up; closing comes last.
  if (cbResult) cbResult(Choice());
  OnClose();
}

void UIBattleStrong::OnCounterUpdate(const Def::Counter*, const Def::Counter& cnt) {
  _Fill();
  // Other counters only redraw the form. A revive count above the noted one confirms the current
  // choice and closes: with 1 noted, an update to 2 passes and an update to 1 does not.
  if (cnt.type() != COUNTER_TIMES_RELIVE || cnt.num() <= nCurRelive) return;
  if (cbResult) cbResult(Choice());
  BoostHide(this);
}

bool UIBattleStrong::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnBuy") OnBuy();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}

// ---- the blessing shop ----

void UIBattleBlessing::Open() {
  UIView* v = UIView::Cur();
  if (!v) {
    LogMgr::LogError(LogMgr::LOG_UI, "UIBattleBlessing: no view to open the blessing shop in");
    return;
  }
  if (!sBlessing.Get()) {
    // Uses the plain form anchor, where the boost choice takes the modal one, and falls back to
    // the view in the same way.
    engine::Transform* anchor = v->trAnchorForm ? v->trAnchorForm : v->transform();
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UIEquip", "UIMyExtraBuff", anchor))
      sBlessing = go->GetComponent<UIBattleBlessing>();
  }
  if (UIBattleBlessing* f = sBlessing.Get()) v->ShowForm(f, false, nullptr);
}

void UIBattleBlessing::OnEnable() {
  // Joined on enable and left on disable, so a switched-off shop gets no counter updates.
  mWhileEnabled.JoinInstance<MainRoleNotifier>(this);
  nCurRelive = BoostCounter(UIBattleStrong::COUNTER_TIMES_RELIVE);
  _Refresh();
}

void UIBattleBlessing::OnDisable() {
  mWhileEnabled.LeaveAll();
  BoostHide(this);
}

void UIBattleBlessing::OnDestroy() {
  mWhileEnabled.LeaveAll();
  UIForm::OnDestroy();
}

void UIBattleBlessing::OnClose() { BoostHide(this); }

void UIBattleBlessing::_Refresh() {
  // Owning either blessing removes both buy buttons, so the shop sells one or the other, and the
  // owned one's mark appears. Nothing here shows the buttons again.
  if (BoostCounter(COUNTER_BLESSING_1) > 0) {
    FormKit::Show(btnBlessing1, false);
    FormKit::Show(btnBlessing2, false);
    FormKit::Show(sp1, true);
  }
  if (BoostCounter(COUNTER_BLESSING_2) > 0) {
    FormKit::Show(btnBlessing1, false);
    FormKit::Show(btnBlessing2, false);
    FormKit::Show(sp2, true);
  }
  // A blessing is bought once, so its price is always the one for 0 purchases.
  FormKit::SetText(cost1, BoostPrice(COUNTER_BLESSING_1, 0));
  FormKit::SetText(cost2, BoostPrice(COUNTER_BLESSING_2, 0));
  const engine::Handle<widgets::Label>* gained[3] = {&att1, &att2, &att3};
  const engine::Handle<widgets::Label>* remain[3] = {&txtAttRemain, &txtDefRemain, &txtHpRemain};
  for (int i = 0; i < 3; ++i) {
    // Relies on the same consecutive boost counters as OnBoostChosen, with the label arrays in
    // matching order.
    const int32_t c = UIBattleStrong::COUNTER_BOOST_ATT + i;
    const int32_t n = BoostCounter(c), k = BoostRows(c);
    // Each purchase counts as 10 in the text, so 3 purchases show 30; the texts 128 to 130 follow
    // the counter order.
    FormKit::SetText(*gained[i], TextFormat::FormatData(GameLang::GetText(128 + i), 10 * n));
    FormKit::SetText(*remain[i], TextFormat::FormatData(GameLang::GetText(131), k - n, k));
  }
}

void UIBattleBlessing::_Buy(int32_t counter, int32_t waitText) {
  UIWaitBlock::ShowUI(GameLang::GetText(waitText));
  // Bought already: the wait overlay hides by itself and nothing is asked.
  if (BoostCounter(counter) == 0) ScriptInterface::MainRoleScriptInterface::SendCounter(counter, 1);
}

void UIBattleBlessing::OnBuy1() { _Buy(COUNTER_BLESSING_1, 126); }
void UIBattleBlessing::OnBuy2() { _Buy(COUNTER_BLESSING_2, 127); }

// Redraws on every counter, whatever its type, because the shop shows both the blessings and the
// three boosts.
void UIBattleBlessing::OnCounterUpdate(const Def::Counter*, const Def::Counter&) { _Refresh(); }

bool UIBattleBlessing::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnBuy1") OnBuy1();
  else if (name == "OnBuy2") OnBuy2();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
