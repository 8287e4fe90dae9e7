/*
 * Drives a sweep as one coroutine that sends a request, waits on the flags bRecvedResult and
 * bFail, and plays a report row before the next request. NotifyBattleResult and
 * NotifyAutoLevelFail just write those flags and the last result; the loop acts on them at its
 * next poll. Crusade results arrive complete, so they skip the requests and share the row and
 * finishing steps. mLoop holds whichever loop runs, and both entry points stop it before starting
 * another. OnDoAgain derives new parameters from the last ones and feeds them back to StartProc.
 */
#include "features/pve/UIBattleAutoProcess.h"

#include <string>
#include <utility>

#include "Msg/AutoLevel.pb.h"
#include "actor/SceneConfUtils.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/pve/UIBattleAutoReportNode.h"
#include "item/Item.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/UIItemButton.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "scene/SceneConfMgr.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "platform/widgets/Widget.h"
#include "ui/UIUtils.h"

namespace {
constexpr int32_t kProc_kTextTimeout = 241;
constexpr float kProc_kDoneWait = 0.05f;
constexpr int32_t kProc_ITEM_AUTOLEVEL = 201002, kProc_ITEM_PREMIUM = 501002;

// The sweep ticket's price in premium currency (1 without its item row).
int32_t ProcTicketPrice() {
  ItemProMgr::Row row = ItemProMgr::Instance().Find(kProc_ITEM_AUTOLEVEL);
  return row ? row->buy_price() : 1;
}

// Used for the log. Null entries are skipped, and a result such as "201002 x1, 501001 x200" gives
// item index and stack.
std::string ProcGainsText(const ItemContainer& gains) {
  std::string s;
  for (const ItemPtr& it : gains.lstItem)
    if (it) s += (s.empty() ? "" : ", ") + std::to_string(it->src.idx()) + " x" + std::to_string(it->src.stack());
  return s.empty() ? "nothing" : s;
}
// Without a bag the count is 0, so a sweep that costs anything is treated as not affordable.
int32_t ProcHeld(int32_t idx) {
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetItemNum(idx) : 0;
}
void ProcPlayRing() {
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) audio->PlaySound("ui/ring1", 1, 1, PubAudioPlayer::ePubAudioType::ui1);
}
}  // namespace

// The last form activated wins. A form clears the pointer only while it is still its own, so an
// older form that hides late does not unset a newer one.
void UIBattleAutoProcess::SetActive(bool bActive) {
  if (bActive) sActive = this;
  else if (sActive == this) sActive = nullptr;
}

void UIBattleAutoProcess::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  sDoAgainOnce = GameLang::GetText(239);
  sDoAgainTen = GameLang::GetText(240);
  AddTag("DontShowGainAwards");
  AddTag("DontShowGainIcon");
  bFail = false;
  _ResetReport();
  SetActive(true);
}

void UIBattleAutoProcess::_OnHide() {
  // Hiding deactivates the object, which ends the loop with it.
  SetActive(false);
  UIForm::_OnHide();
  // The item popup opens on press and closes on release; a form hidden in mid-press may get no
  // release, so it is closed here too.
  HUDInfo::Instance().HideUIMiniItem();
}

// Covers destruction without a preceding hide, which would leave sActive pointing at a dead form.
// Repeating the call after a hide does nothing.
void UIBattleAutoProcess::OnDestroy() {
  SetActive(false);
  UIForm::OnDestroy();
}

// Clears what the report shows but neither stops mLoop nor touches mStartParam, which OnDoAgain
// still needs. The watched item is static and survives; only its gain count restarts.
void UIBattleAutoProcess::_ResetReport() {
  nRows = 0;
  bDone = false;
  nTipItemGainCount = 0;
  if (UIList* rows = uilstNode.Get()) rows->Duplicate(0);
  FormKit::Show(btnCloseRT, false);
  FormKit::Show(btnAgain, false);
  FormKit::Show(plSpecTip, false);
}

// The background button works only in the done state, so it stays disabled while rows are still
// being added.
void UIBattleAutoProcess::_SetDone(bool on) {
  bDone = on;
  if (widgets::Button* b = btnBG.Get()) b->SetIsEnabled(on);
  FormKit::Show(goDone, on);
}

// The order of this list is the order of the requests: 2 tickets and 1 currency clear give {0, 0,
// 1}. A zero or negative count adds nothing.
std::vector<int32_t> UIBattleAutoProcess::ClearTypes(const AutoBattleStartParam& param) {
  std::vector<int32_t> types;
  for (int32_t i = 0; i < param.nTicket; ++i) types.push_back(AUTOLEVEL_TICK);
  for (int32_t i = 0; i < param.nYB; ++i) types.push_back(AUTOLEVEL_YUANBAO);
  return types;
}

void UIBattleAutoProcess::StartProc(const AutoBattleStartParam& param) {
  // The running loop reads mStartParam for each request, so it must end before the parameters
  // change.
  mLoop.Stop();
  mStartParam = param;
  bRecvedResult = false;
  bFail = false;
  nRows = 0;
  LogMgr::Log(LogMgr::LOG_SYSTEM, "sweep: level " + std::to_string(param.nSceneIdx) + ", " +
                                      std::to_string(param.nTicket) + " with tickets, " + std::to_string(param.nYB) +
                                      " with currency");
  // The parameters are stored by now, but without an object there is nothing to run the coroutine
  // on.
  if (!gameObject()) return;
  _SetDone(false);
  if (widgets::ScrollView* sv = svNodes.Get()) sv->ResetPosition();
  mLoop = StartCoroutine(crAutoLevel(ClearTypes(param)));
}

void UIBattleAutoProcess::StartCrusadeSweep(const std::vector<std::shared_ptr<ItemContainer>>& containers,
                                            int32_t level) {
  mLoop.Stop();
  // Nothing to list, so the form closes instead of showing an empty report.
  if (containers.empty()) {
    _Close();
    return;
  }
  _SetDone(false);
  if (widgets::ScrollView* sv = svNodes.Get()) sv->ResetPosition();
  LogMgr::Log(LogMgr::LOG_SYSTEM, "sweep: crusade results of " + std::to_string(containers.size()) + " level(s) from " +
                                      std::to_string(level));
  mLoop = StartCoroutine(crCrusade(containers, level));
}

// The flag goes up last, once the result and gains are in place. The item list is copied because
// crAutoLevel reads it later, after the caller has returned.
void UIBattleAutoProcess::NotifyBattleResult(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) {
  mLastResult = res;
  lstLastItemGain.lstItem = lstItemGain.lstItem;
  bRecvedResult = true;
}

void UIBattleAutoProcess::_Close() {
  if (UILobby* hub = Lobby::UI()) hub->HideForm(this);
  else DoHideUI(false);
}

// The gains come by value because this routine outlives many frames, while lstLastItemGain may be
// overwritten by another result in the meantime.
engine::Routine UIBattleAutoProcess::crRow(int32_t number, ItemContainer gains) {
  nRows = number;
  UIBattleAutoReportNode* row = nullptr;
  if (UIList* rows = uilstNode.Get()) {
    // Asking for `number` rows makes the row for this clear the last one, which is then filled and
    // scrolled into view.
    rows->Duplicate(number);
    row = dynamic_cast<UIBattleAutoReportNode*>(rows->GetLast());
  }
  if (row) {
    row->BeginShow(number, gains);
    UIUtils::DraggablePanelShowChild(svNodes.Get(), row);
  }
  // Index 0 means that no item is watched. The full gains are counted, since the row takes gold
  // and experience out of its own copy only.
  if (nTipItemIdx != 0)
    for (const ItemPtr& it : gains.lstItem)
      if (it && it->src.idx() == nTipItemIdx) nTipItemGainCount += it->src.stack();
  ProcPlayRing();
  // The row can go away during the wait, so it is held by a handle and tested before each look.
  // With no row the wait ends at once.
  engine::Handle<UIBattleAutoReportNode> hRow(row);
  while (hRow && hRow->IsShowing()) co_await engine::WaitForSeconds(0);
}

// The type list is taken by value since StartProc passes a temporary that is gone before the first
// resume.
engine::Routine UIBattleAutoProcess::crAutoLevel(std::vector<int32_t> types) {
  for (size_t i = 0; i < types.size(); ++i) {
    fAutoLevelWait = 0;
    // A result that came while no clear was asked for is not this clear's.
    bRecvedResult = false;
    Msg::AutoLevel::Req req;
    req.set_scene_id(mStartParam.nSceneIdx);
    req.set_type(types[i]);
    if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.AutoLevel.Req", req);
    while (!bRecvedResult) {
      co_await engine::WaitForSeconds(kPollSeconds);
      // Adds up nominal poll steps, not measured time, and restarts at 0 for each clear.
      fAutoLevelWait += kPollSeconds;
      // Tested before the loop condition looks at bRecvedResult again, so a refusal wins if both
      // flags were set within one poll interval.
      if (bFail) {
        LogMgr::Log(LogMgr::LOG_SYSTEM, "sweep: clear " + std::to_string(i + 1) + " refused; the report closes");
        _Close();
        co_return;
      }
      if (fAutoLevelWait > ClientSettings::fAutoLevelTimeout) {
        // Not asked again: the clears already done keep their rewards.
        HUDInfo::ShowErrorMsg(GameLang::GetText(kProc_kTextTimeout));
        LogMgr::Log(LogMgr::LOG_SYSTEM, "sweep: clear " + std::to_string(i + 1) + " unanswered after " +
                                            std::to_string(nRows) + " clears; the report closes");
        _Close();
        co_return;
      }
    }
    bRecvedResult = false;
    bFail = false;
    LogMgr::Log(LogMgr::LOG_SYSTEM, "sweep: clear " + std::to_string(i + 1) + " of " + std::to_string(types.size()) +
                                        " gains " + ProcGainsText(lstLastItemGain));
    co_await crRow(int32_t(i) + 1, lstLastItemGain);
  }
  co_await engine::WaitForSeconds(kProc_kDoneWait);
  // The done marker must be visible before _FinishReport scrolls to it.
  _SetDone(true);
  _ShowAgain();
  _FinishReport();
  LogMgr::Log(LogMgr::LOG_SYSTEM, "sweep: done, " + std::to_string(nRows) + " clears reported");
}

// Holds its own copy of the vector, as the caller's reference need not live as long as the
// routine. Three containers from level 5 are numbered 5, 6 and 7; a null container still gets a
// row, with no gains.
engine::Routine UIBattleAutoProcess::crCrusade(std::vector<std::shared_ptr<ItemContainer>> containers, int32_t level) {
  for (size_t i = 0; i < containers.size(); ++i) {
    ItemContainer gains;
    if (containers[i]) gains.lstItem = containers[i]->lstItem;
    co_await crRow(level + int32_t(i), gains);
  }
  co_await engine::WaitForSeconds(kProc_kDoneWait);
  // Sweeping again is not offered here, because a crusade sweep does not set mStartParam.
  _SetDone(true);
  _FinishReport();
  LogMgr::Log(LogMgr::LOG_SYSTEM, "sweep: crusade done, " + std::to_string(containers.size()) + " rows");
}

void UIBattleAutoProcess::_FinishReport() {
  _RefreshTipMtrlPl();
  if (engine::GameObject* done = goDone.Get()) UIUtils::DraggablePanelShowChild(svNodes.Get(), done->GetComponent<widgets::Widget>());
  FormKit::Show(btnCloseRT, true);
}

// Shown only while the stage has tickets left for entry. One round offers one more; two or more
// offer nTen. With 4 sweep tickets held and 10 rounds offered, the cost part shows 6, the rounds
// the tickets do not cover; with 10 or more it is hidden.
void UIBattleAutoProcess::_ShowAgain() {
  widgets::Button* again = btnAgain.Get();
  if (!again || !goAgainCost.Get()) return;
  const int32_t rounds = mStartParam.nTicket + mStartParam.nYB;
  const int32_t remain = SceneConfUtils::GetSceneTicketStatus(mStartParam.nSceneIdx).nRemainTicket;
  again->gameObject()->SetActive(remain > 0);
  if (widgets::Label* l = txtBtnAgain.Get()) l->SetText(rounds < 2 ? sDoAgainOnce : sDoAgainTen);
  if (remain <= 0) return;
  const int32_t m = rounds < 2 ? 1 : nTen;
  const int32_t t = ProcHeld(kProc_ITEM_AUTOLEVEL);
  FormKit::Show(goAgainCost, t < m);
  if (widgets::Label* l = txtCostNum.Get()) l->SetText(std::to_string(t < m ? m - t : 0));
}

void UIBattleAutoProcess::_RefreshTipMtrlPl() {
  // Appears only if this report gained some of the watched item, not merely because one is
  // watched.
  const bool on = nTipItemIdx != 0 && nTipItemReqNum > 0 && nTipItemGainCount > 0;
  FormKit::Show(plSpecTip, on);
  if (!on) return;
  if (widgets::Sprite* icon = picSpecTipIcon.Get())
    if (ItemProMgr::Row row = ItemProMgr::Instance().Find(nTipItemIdx)) icon->SetSpriteName(row->icon());
  if (widgets::Label* l = txtSpecTipGain.Get()) l->SetText("x" + std::to_string(nTipItemGainCount));
  // Progress is measured against the bag, not this report's gains: with 20 required and 14 held,
  // text 243 is given 6; from 20 held on, text 242 is shown.
  const int32_t held = ProcHeld(nTipItemIdx);
  if (widgets::Label* l = txtSpecTipReq.Get())
    l->SetText(held >= nTipItemReqNum ? GameLang::GetText(242)
                                      : TextFormat::Format(GameLang::GetText(243), nTipItemReqNum - held));
}

void UIBattleAutoProcess::OnDoAgain() {
  // The round count is rounded to the two choices offered: a sweep of 1 repeats as 1, and one of 5
  // repeats as 10.
  const int32_t m = mStartParam.nTicket + mStartParam.nYB < 2 ? 1 : nTen;
  const int32_t t = ProcHeld(kProc_ITEM_AUTOLEVEL);
  // The energy of the stage just swept, which is the one the detail panel shows.
  const auto* stage = SceneConfMgr::Instance().GetSceneConf(mStartParam.nSceneIdx);
  const int32_t cost = stage ? SceneConfUtils::GetSceneCostEnergy(*stage) : 0;
  UILobby* hub = Lobby::UI();
  // Energy is checked before currency and for all rounds together: 10 rounds at 6 each need 60.
  // Being short closes the report and opens the purchase instead of running a smaller sweep.
  if (ProcHeld(SceneConfUtils::ITEM_STRENGTH) < m * cost) {
    _Close();
    if (hub) hub->InvokeBuyEnergy();
    return;
  }
  AutoBattleStartParam p;
  p.nSceneIdx = mStartParam.nSceneIdx;
  // Tickets are used first and currency fills the rest: for 10 rounds, 4 held tickets give 4 and
  // 6, none give 0 and 10, and 12 give 10 and 0.
  p.nTicket = t == 0 ? 0 : std::min(t, m);
  p.nYB = t == 0 ? m : (t < m ? m - t : 0);
  // Each paid round costs the ticket's price.
  if (ProcHeld(kProc_ITEM_PREMIUM) < ProcTicketPrice() * p.nYB) {
    _Close();
    if (hub) hub->InvokeUICharge();
    return;
  }
  // StartProc does not clear the old rows or the watched item's gain count, so the reset has to
  // come first.
  _ResetReport();
  StartProc(p);
}

void UIBattleAutoProcess::OnClose() { _Close(); }

// A cell of another type or without an item is ignored, on press and release alike.
void UIBattleAutoProcess::InvokePressItem(engine::Component* cell, bool pressed) {
  auto* btn = dynamic_cast<UIItemButton*>(cell);
  if (!btn || !btn->mItem) return;
  if (pressed) HUDInfo::Instance().ShowUIMiniItem(lua::LuaValue::Object(btn->mItem), btn->transform());
  else HUDInfo::Instance().HideUIMiniItem();
}

bool UIBattleAutoProcess::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnDoAgain") OnDoAgain();
  else if (name == "OnClose") OnClose();
  else if (name == "InvokePressItem") {
    // The message carries only the button; whether this is a press or a release is read from its
    // bPressed. A missing argument becomes null, which InvokePressItem ignores.
    auto* btn = dynamic_cast<UIItemButton*>(widgets::ArgOr<engine::Component*>(arg, nullptr));
    InvokePressItem(btn, btn && btn->bPressed);
  } else return false;
  return true;
}
