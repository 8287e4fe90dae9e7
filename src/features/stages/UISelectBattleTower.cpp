/*
 * Runs the tower form: a column of floor buttons, a detail panel, the sweep with its reward mail,
 * the reset and the rank panel. RefreshTowerStatus copies the manager's status into mTowerStatus,
 * and the refresh steps draw from that copy, so it comes first both on showing and on a counter
 * update. Player actions are sent out as counters, events or scene requests and leave the copy
 * alone; the form changes when updates arrive through the subscriptions held in mShown. Floor
 * numbers in the status are zero-based indices into Floors(), which a derived form can replace
 * together with the status.
 */
#include "features/stages/UISelectBattleTower.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Msg/GetBuddies.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/FunctionParamSet.h"
#include "core/GameTime.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "features/stages/UISelectBattlePage.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Animation.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Tween.h"
#include "scene/SceneManager.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

namespace {
constexpr int32_t kSecretRoomCounters[] = {14510, 14511, 14512};

// Leads with the object's name, because derived forms share this code and their lines would
// otherwise look alike.
void FormLog(const UISelectBattleTower* f, const std::string& s) {
  LogMgr::Log(LogMgr::LOG_UI, f->gameObject()->name() + ": " + s);
}
}  // namespace

UISelectBattleTower::UISelectBattleTower() : clTowerTextPassed(UIUtils::COLOR_CAN_DO), clTowerTextCur(UIUtils::COLOR_YELLOW) {}

// ---------------------------------------------------------------- showing and hiding

void UISelectBattleTower::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  // Subscriptions last from here to _OnHide, so a hidden form gets no updates through them and has
  // to be redrawn in full by _ShowCommon on the next show.
  mShown.Join(&ItemPackage::Cur, this);
  mShown.JoinInstance<MainRoleNotifier>(this);
  mShown.Join(&MailManager::Cur, this);
  mShown.JoinInstance<RankListMgr>(this);
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) a->Play("FadeIn");
  AddTag("FullScreen");
  if (mplTempNPCRewards) FormKit::Show(mplTempNPCRewards->gameObject(), false);
  FormKit::Show(goRules, false);
  if (mplRewards) FormKit::Show(mplRewards->gameObject(), false);
  _ShowCommon();
  // A waiting reward opens by itself.
  if (bOpenRewardsOnShow && btnReward && btnReward->gameObject()->activeInHierarchy()) OnShowRewards();
  if (NetworkManager* net = NetworkManager::Cur()) {
    Msg::GetBuddies::Req req;
    req.set_all(false);
    net->SendPack("Msg.GetBuddies.Req", req);
  }
  _IsShowSecretRoom();
}

void UISelectBattleTower::_ShowCommon() {
  // Goes first, since the steps below read mTowerStatus. It is virtual, so a derived form feeds
  // its own status into the same sequence.
  RefreshTowerStatus();
  _RefreshStatus();
  RecheckCDOK();
  _RefreshPveList();
  _RefreshDetail();
  _RefreshSweepAward();
}

void UISelectBattleTower::_OnHide() {
  UIForm::_OnHide();
  mShown.LeaveAll();
}

engine::Routine UISelectBattleTower::crHide() {
  // The object stays active during the fade, or there would be nothing to see. Without an Animator
  // it goes off at once.
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) {
    a->Play("FadeOut");
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  gameObject()->SetActive(false);
  SeteStatus(hide);
}

// ---------------------------------------------------------------- status

void UISelectBattleTower::RefreshTowerStatus() { mTowerStatus = TowerMgr::Instance().GetTowerStatus(); }

void UISelectBattleTower::_RefreshStatus() {
  const TowerStatus& st = mTowerStatus;
  // Two resets allowed and one used print 1, and the button stays enabled until the two counts
  // meet.
  if (widgets::Label* t = txtResetRemain.Get()) t->SetText(TextFormat::FormatData(FormKit::Text(311), st.nResetMaxCount - st.nResetDoneCount));
  if (widgets::Button* b = btnReset.Get()) b->SetIsEnabled(st.nResetDoneCount < st.nResetMaxCount);
  // Below 1 no floor has been reached yet, and a fixed text takes the place of the number.
  if (widgets::Label* t = txtMaxArchievedLevel.Get())
    t->SetText(st.nMaxArchievedLevelNum < 1 ? FormKit::Text(313) : TextFormat::FormatData(FormKit::Text(312), st.nMaxArchievedLevelNum));
  if (UISelectBattleTowerLevelDetail* d = mBattleDetail.Get()) d->RefreshStatus(st);
  FormLog(this, "floor " + std::to_string(st.nCurLevelNum) + ", best " + std::to_string(st.nMaxArchievedLevelNum) +
                     ", resets " + std::to_string(st.nResetDoneCount) + "/" + std::to_string(st.nResetMaxCount) +
                     (st.nSweepDoneTime ? ", sweeping at floor index " + std::to_string(st.nCurSweepLevelNum) +
                                              " until " + std::to_string(st.nSweepDoneTime)
                                        : std::string()));
}

void UISelectBattleTower::RecheckCDOK() {
  // Only the check's own routine: the hide fade and the other routines of the form go on.
  mCheckRoutine.Stop();
  mCheckRoutine = StartCoroutine(_crRecheckCDOK());
}

engine::Routine UISelectBattleTower::_crRecheckCDOK() {
  const TowerStatus& st = mTowerStatus;
  // A done time of 0 means no sweep. The routine has no wait in it: it checks once per start, and
  // the end is reported from the very second it falls due, so a done time of 1000 passes at server
  // time 1000.
  if (st.nSweepDoneTime != 0 && GameTime::CurServerTime() >= st.nSweepDoneTime) {
    FormLog(this, "the sweep is over: event " + std::to_string(EVENT_BABEL_SWEEP_OVER));
    ScriptInterface::MainRoleScriptInterface::SendEvent(EVENT_BABEL_SWEEP_OVER, 0);
  }
  co_return;
}

// ---------------------------------------------------------------- the floor column

int32_t UISelectBattleTower::ColumnItems(int32_t focus, int32_t floors) {
  // The column reaches up to eight floors above the focus, cut at the last floor. The first four
  // floors sit in a fixed row, hence the minus 4, and an item holds four more.
  const float top = float(std::min(focus + 8, floors - 1));
  // Focus 10 of 100 floors gives top 18, 14 / 4 rounded up is 4, and one more makes 5 items,
  // covering indices 4 to 23. With no floors the sum is 0, and the clamp keeps the count from
  // going negative.
  const int32_t rows = int32_t(std::ceil((top - 4) * 0.25f));
  return std::max(0, rows + 1);
}

UISelectBattleTowerBtn* UISelectBattleTower::_BtnIn(engine::Transform* tr, int32_t j) const {
  // Buttons are found by child name, btn1 to btn4; callers must allow for null.
  return GameUtils::GetComponentInChild<UISelectBattleTowerBtn>(tr, "btn" + std::to_string(j));
}

void UISelectBattleTower::_RefreshPveList() {
  const auto& floors = Floors();
  const int32_t n = int32_t(floors.size());
  const TowerStatus& st = mTowerStatus;
  // While a sweep runs the column follows the floor being swept, otherwise the floor of the climb.
  // A negative sweep index means that no sweep is running.
  const int32_t focus = st.nCurSweepLevelNum >= 0 ? st.nCurSweepLevelNum : st.nCurLevelNum;
  auto place = [&](UISelectBattleTowerBtn* btn, int32_t k) {
    if (!btn) return;
    btn->mForm = this;
    // The last item can reach past the final floor; with 30 floors, indices 30 and up get a null
    // row.
    btn->ShowPve(k < n ? &floors[size_t(k)] : nullptr, k, st);
    // Later lookups take the position in this list as the floor index. That holds as long as no
    // button is missing, since a missing one adds nothing and shifts those after it.
    lstBtnCached.emplace_back(btn);
  };
  // Must be emptied before the refill, or the new buttons would land behind the old ones and
  // indices would point at the wrong floor.
  lstBtnCached.clear();
  for (int32_t j = 1; j <= 4; ++j) place(_BtnIn(trPlbtnLevel00, j), j - 1);
  if (UIList* list = uilstLevels.Get()) {
    list->Duplicate(ColumnItems(focus, n));
    // Laid out before the code below reads button positions for the sweep marker and the
    // scrolling.
    if (grLevels) grLevels->Reposition();
    const int32_t count = list->ActiveCount();
    for (int32_t i = 0; i < count; ++i) {
      // Taken from the end of the list, so the last item holds the lowest floors and the numbers
      // rise towards the first item.
      UIListItem* item = list->At(count - 1 - i);
      if (!item) continue;
      // Indices go on after the fixed row: item 0 with button 1 is floor 4, item 2 with button 3
      // is floor 14.
      for (int32_t j = 1; j <= 4; ++j) place(_BtnIn(item->transform(), j), 4 * i + 3 + j);
    }
  }
  if (st.nCurSweepLevelNum < 0) {
    _FocusFloor(st.nCurLevelNum);
    FormKit::Show(goSweepingSt, false);
  } else {
    FormKit::Show(goSweepingSt, true);
    const int32_t k = st.nCurSweepLevelNum;
    UISelectBattleTowerBtn* b = k < int32_t(lstBtnCached.size()) ? lstBtnCached[size_t(k)].Get() : nullptr;
    if (b) {
      if (goSweepingSt) goSweepingSt->transform()->SetPosition(b->transform()->position());
      if (UICountDown* cd = cdSweepingSt.Get()) {
        // Time left on the floor being swept: the time to the end of the whole sweep less the
        // floors still to follow. With 150 seconds to go, 60 per floor, target 5 and current 3, it
        // is 150 - 120 = 30.
        const int64_t left = int64_t(st.nSweepDoneTime) - GameTime::CurServerTime() -
                             int64_t(st.nSweepTimePerLevel) * (st.nCanSweepToLevelNum - st.nCurSweepLevelNum);
        // Set once: the call rebuilds the column, which would replace a callback while it runs.
        if (!cd->cbTimeZero)
          cd->cbTimeZero = [h = engine::Handle<UISelectBattleTower>(this)](UICountDown*) {
            if (!h) return;
            h->RefreshTowerStatus();
            h->_RefreshPveList();
            h->_IsShowSecretRoom();
          };
        // A floor already overdue gives a negative value, raised to 0; the added second keeps the
        // countdown at 1 or more. The 30 above is set as 31.
        cd->SetCountDownSecond(int(std::max<int64_t>(left, 0) + 1));
      }
      _FocusFloor(k);
    }
  }
  reqRankBuddy();
}

void UISelectBattleTower::_FocusFloor(int32_t v) {
  const int32_t count = int32_t(lstBtnCached.size());
  // Aligns to the button before the wanted one, so v = 10 aims at 9. At six from the end it goes
  // four back: 24 buttons and v = 18 aim at 14. For v = 0 there is no target and the view returns
  // to its start.
  const int32_t k = v == count - 6 ? v - 4 : v - 1;
  UISelectBattleTowerBtn* target = k >= 0 && k < count ? lstBtnCached[size_t(k)].Get() : nullptr;
  widgets::ScrollView* sv = svLevels.Get();
  if (!sv) return;
  if (target) UIUtils::DraggablePanelShowChildWithAlign(sv, target, UIUtils::ALIGN_BOTTOM);
  else sv->ResetPosition();
}

void UISelectBattleTower::reqRankBuddy() { RankListMgr::SendGetRanks(RANK_TOP_ARENA); }

void UISelectBattleTower::_RefreshDetail() {
  const auto& floors = Floors();
  UISelectBattleTowerLevelDetail* d = mBattleDetail.Get();
  if (!d) return;
  if (floors.empty()) {
    d->ShowPve(nullptr);
    return;
  }
  // At the top of the tower the current index equals the floor count, so the last floor stays on
  // show: 30 floors and index 30 give 29. The lower bound guards against a negative index.
  const int32_t index = std::max(std::min(mTowerStatus.nCurLevelNum, int32_t(floors.size()) - 1), 0);
  d->ShowPve(&floors[size_t(index)]);
}

void UISelectBattleTower::OnPressPveBtn(UISelectBattleTowerBtn* btn, bool pressed) {
  UIPveNPCAndRewards* preview = mplTempNPCRewards.Get();
  engine::Transform* content = trTempNPCRewardsContent;
  if (!preview || !content || !btn) return;
  // The preview lives as long as the press: releasing hides it and also the small item window that
  // may have been opened from it.
  if (!pressed) {
    preview->gameObject()->SetActive(false);
    HUDInfo::Instance().HideUIMiniItem();
    return;
  }
  preview->gameObject()->SetActive(true);
  preview->ShowPve(btn->mPveConf ? &*btn->mPveConf : nullptr);
  // First placed beside the button, then pushed back inside the panel; the other way round, the
  // alignment could move it over the edge again.
  UIUtils::AlignUI(content, content, btn->transform(), UIUtils::ALIGN_RIGHT);
  if (auto* panel = content->gameObject()->GetComponentInParent<widgets::Panel>())
    UIUtils::ClamPositionWithinPanel(panel, content, false, true);
  if (widgets::Label* t = txtTempLevelTitle.Get()) t->SetText(btn->mPveConf ? btn->mPveConf->name() : std::string());
}

void UISelectBattleTower::OnClickBtnPve(engine::Component* sbb) {
  auto* stage = dynamic_cast<UISelectBattleBtn*>(sbb);
  UISelectBattleTowerLevelDetail* d = mBattleDetail.Get();
  // The cast yields null for a sender that is not a stage button, and the message is then ignored.
  if (!stage || !d) return;
  d->gameObject()->SetActive(true);
  d->ShowPve(stage->mPveConf ? &*stage->mPveConf : nullptr);
}

// ---------------------------------------------------------------- actions

void UISelectBattleTower::OnStartBattle() {
  UISelectBattleTowerLevelDetail* d = mBattleDetail.Get();
  if (!d || !d->mPveConf) return;
  // Status is read again at the click, so a sweep that has begun since the last redraw is noticed.
  // Entry is refused while one has a done time, even if that time has passed.
  RefreshTowerStatus();
  if (mTowerStatus.nSweepDoneTime != 0) {
    HUDInfo::ShowErrorMsg(FormKit::Text(315));
    return;
  }
  FormLog(this, "enter floor " + std::to_string(d->mPveConf->idx()));
  UIWaitBlock::ShowUI(FormKit::Text(316));
  // The scene asked for is the one in the detail panel, which a click on the column may have
  // changed from the current floor.
  SceneManager::Instance().ReqChangeScene(d->mPveConf->idx());
}

void UISelectBattleTower::OnSweepBattle() {
  const TowerStatus& st = mTowerStatus;
  if (st.nCanSweepToLevelNum < 1) {
    HUDInfo::ShowErrorMsg(FormKit::Text(317));
  } else if (GetRewardMail()) {
    HUDInfo::ShowErrorMsg(FormKit::Text(319));
  } else if (st.nCurLevelNum < st.nCanSweepToLevelNum) {
    FormLog(this, "sweep from floor " + std::to_string(st.nCurLevelNum + 1) + " to " + std::to_string(st.nCanSweepToLevelNum));
    UIWaitBlock::ShowUI(FormKit::Text(321));
    ScriptInterface::MainRoleScriptInterface::SendCounter(COUNTER_BABEL_SWEEP, 0);
  } else {
    HUDInfo::ShowErrorMsg(FormKit::Text(320));
  }
}

void UISelectBattleTower::OnSweepBattleFast() {
  FormLog(this, "speed the sweep up");
  UIWaitBlock::ShowUI(FormKit::Text(322));
  ScriptInterface::MainRoleScriptInterface::SendEvent(EVENT_BABEL_SWEEP_SPEEDUP, 0);
}

void UISelectBattleTower::OnBtnReset() {
  // Refused while a sweep is recorded, before the question is even put to the player.
  if (mTowerStatus.nSweepDoneTime > 0) {
    HUDInfo::ShowErrorMsg(FormKit::Text(323));
    return;
  }
  UIMessageBox::ShowMessage(FormKit::Text(324), FormKit::Text(1123),
                            [h = engine::Handle<UISelectBattleTower>(this)](UIMessageBox::Message& m) {
                              if (h) h->OnConfirmReset(m);
                            },
                            {});
}

void UISelectBattleTower::OnConfirmReset(UIMessageBox::Message& m) {
  if (m.result != UIMessageBox::RESULT_OK) return;
  FormLog(this, "reset the climb");
  UIWaitBlock::ShowUI(FormKit::Text(325));
  // Just asks for the reset; mTowerStatus stays as it is until RefreshTowerStatus reads new
  // figures.
  ScriptInterface::MainRoleScriptInterface::SendCounter(COUNTER_BABEL_RESET, 0);
}

MailPtr UISelectBattleTower::GetRewardMail() const {
  // Null stands both for no mail manager and for no mail with something to take out. The reward
  // button, the reward panel and the sweep check all rest on this one answer.
  MailManager* mm = MailManager::Cur();
  if (!mm) return nullptr;
  return mm->mSpecMails.GetByType(MAIL_BABEL_SWEEP_AWARD, MAIL_BABEL_SWEEP_AWARD).GetAExtractableMail();
}

void UISelectBattleTower::_RefreshSweepAward() {
  const MailPtr mail = GetRewardMail();
  if (btnReward) btnReward->gameObject()->SetActive(mail != nullptr);
  // Once the mail is used up, an open panel would show rewards that are no longer there, so it is
  // closed.
  if (!mail && mplRewards && mplRewards->gameObject()->activeSelf()) mplRewards->OnClose();
}

void UISelectBattleTower::OnShowRewards() {
  UISelectBattleTowerRewards* panel = mplRewards.Get();
  if (!panel) return;
  // Looked up afresh, since the mail may have gone after the button was drawn; without one the
  // panel stays shut.
  if (MailPtr mail = GetRewardMail()) {
    panel->gameObject()->SetActive(true);
    panel->ShowRewards(mail);
  }
}

void UISelectBattleTower::OnShowRules() { FormKit::Show(goRules, true); }
void UISelectBattleTower::OnHideRules() { FormKit::Show(goRules, false); }

void UISelectBattleTower::_IsShowSecretRoom() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  bool any = false;
  // One counter above zero is enough, but the marker also needs the climb to have reached
  // kSecretRoomFloor.
  for (int32_t c : kSecretRoomCounters) any = any || me->GetCounterNum(c, 0) > 0;
  engine::GameObject* marker = goSecretRoom.Get();
  if (!marker) return;
  marker->transform()->SetLocalScale({1, 1, 1});
  marker->SetActive(mTowerStatus.nCurLevelNum >= kSecretRoomFloor && any);
  // Tested after SetActive, whose result it depends on; a marker under an inactive parent gets no
  // animation.
  if (marker->GetComponent<widgets::Animation>() && marker->activeInHierarchy())
    Invoke("_PlayAnimation", 0.25f, [this] { _PlayAnimation(); });
}

void UISelectBattleTower::_PlayAnimation() {
  engine::GameObject* marker = goSecretRoom.Get();
  // Runs after a delay, so marker and component are looked up again rather than carried over.
  auto* anm = marker ? marker->GetComponent<widgets::Animation>() : nullptr;
  if (anm && !anm->clips.empty()) UIUtils::PlayAnimation(anm, anm->clips.front());
}

void UISelectBattleTower::ShowRank() {
  engine::GameObject* ob = RankOb.Get();
  UILuaNode* node = nodeRank.Get();
  if (!ob || !node) return;
  // One method both opens and closes: flagRank holds the present side and the panel slides to the
  // other.
  const bool out = !flagRank;
  if (btnRight) btnRight->gameObject()->SetActive(out);
  widgets::PositionTween* tw = UIUtils::BeginTweenPosition(ob, kRankSeconds, {out ? kRankOutX : kRankInX, kRankY, 0}, false);
  // The script node is told when the slide has ended. The direction is captured by value, as
  // another press may flip flagRank before then.
  if (tw)
    tw->onFinished.Subscribe([h = engine::Handle<UILuaNode>(node), out] {
      if (h) h->OnEvent(out ? "OnShow" : "OnHide");
    });
  flagRank = out;
}

void UISelectBattleTower::HideRank() {
  // Only passes the request to the script node; neither the panel's place nor flagRank changes
  // here.
  if (UILuaNode* n = nodeRank.Get()) n->OnEvent("OnHideRank");
}

void UISelectBattleTower::ShowRule() {
  if (!nodeRank) return;
  FormKit::Show(ruleObj, true);
  if (UILuaNode* n = nodeRule.Get()) n->OnEvent("ShowInfo");
}

void UISelectBattleTower::OnSecretRoom() {
  UILobby* hub = Lobby::UI();
  if (!hub) return;
  // The hub opens the room before this form closes; without a hub the form stays open.
  hub->InvokeSecretRoom();
  OnClose();
}

void UISelectBattleTower::OnOpenCharge() {
  UILobby* hub = Lobby::UI();
  if (Lobby::Cur() && hub) hub->InvokeUICharge();
}

void UISelectBattleTower::OnClose() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

void UISelectBattleTower::OnBack() { OnClose(); }

// ---------------------------------------------------------------- server updates

void UISelectBattleTower::OnCounterUpdate(const Def::Counter* /*oldCnt*/, const Def::Counter& /*cnt*/) {
  // The status is rebuilt whole whichever counter changed, so the arguments are not looked at. The
  // reward button is not part of this pass, as the two mail handlers below take care of it.
  RefreshTowerStatus();
  if (UISelectBattleTowerLevelDetail* d = mBattleDetail.Get(); d && d->gameObject()->activeInHierarchy())
    d->OnCounterUpdate();
  _RefreshStatus();
  RecheckCDOK();
  _RefreshPveList();
  _RefreshDetail();
  _IsShowSecretRoom();
}

void UISelectBattleTower::OnMailAdd(const Def::Mail& newMail) {
  if (newMail.type() == MAIL_BABEL_SWEEP_AWARD) _RefreshSweepAward();
}

void UISelectBattleTower::OnMailUpdate(const Def::Mail& mail, int32_t /*nOldStatus*/) {
  if (mail.type() == MAIL_BABEL_SWEEP_AWARD) _RefreshSweepAward();
}

bool UISelectBattleTower::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // Names must match exactly the event names sent by the buttons. An unknown one returns false,
  // which tells the sender it was not handled here.
  if (name == "OnStartBattle") OnStartBattle();
  else if (name == "OnSweepBattle") OnSweepBattle();
  else if (name == "OnSweepBattleFast") OnSweepBattleFast();
  else if (name == "OnBtnReset") OnBtnReset();
  else if (name == "OnShowRewards") OnShowRewards();
  else if (name == "OnShowRules") OnShowRules();
  else if (name == "OnHideRules") OnHideRules();
  else if (name == "ShowRank") ShowRank();
  else if (name == "HideRank") HideRank();
  else if (name == "ShowRule") ShowRule();
  else if (name == "OnSecretRoom") OnSecretRoom();
  else if (name == "OnOpenCharge") OnOpenCharge();
  else if (name == "OnClose") OnClose();
  else if (name == "OnBack") OnBack();
  else if (name == "OnClickBtnPve") OnClickBtnPve(widgets::ArgOr<engine::Component*>(arg, nullptr));
  else return false;
  return true;
}
