/*
 * Plays the wing and costume step as one coroutine, Play, over the forms' own handlers. Each
 * request method picks an entry, logs the request, arms the expected answer with _Ask and presses
 * the form's button; Play then awaits _Answer, which ends when a listener callback has set
 * bAnswered or the road's wait is over. The awaited kind, counter, flag and code are single
 * fields, so one request must be answered or timed out before the next is sent.
 */
#include "AutoWings.h"

#include "AutoForms.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/equip/UIDressDetail.h"
#include "features/equip/UIEquipDress.h"
#include "features/equip/UIEquipWind.h"
#include "features/equip/UIEquipWingStr.h"
#include "features/equip/UIWingDetail.h"
#include "item/ItemPackage.h"
#include "item/WingUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {
// The log texts below spell these numbers out, so a change here needs the same change there.
constexpr int32_t kWingCounter = 10000103, kDressCounter = 10000101;

void WingsLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoWings: " + text); }

// Returns 0 also while there is no main role, so a logged 0 alone does not prove that the counter
// was cleared.
int32_t Counter(int32_t type) {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->GetCounterNum(type, 0) : 0;
}

// Takes a plain int because callers pass 0 when the form has no detail panel.
std::string StatusName(int s) {
  switch (s) {
    case UIWingDetail::OWNED: return "owned";
    case UIWingDetail::SHOWN: return "shown";
    case UIWingDetail::MISSING: return "not owned";
    default: return "none";
  }
}

int BagWings() {
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? static_cast<int>(bag->GetWings().size()) : 0;
}
}  // namespace

void AutoWings::Start() {
  ItemOPNotifier::Instance().AddListener(this);
  MainRoleNotifier::Instance().AddListener(this);
}

// Takes back both registrations of Start, since the notifiers were handed a bare pointer to this
// component.
void AutoWings::OnDestroy() {
  ItemOPNotifier::Instance().RemoveListener(this);
  MainRoleNotifier::Instance().RemoveListener(this);
}

// Clears the previous answer along with setting the new one to wait for; otherwise the next
// _Answer would end at once on the old bAnswered.
void AutoWings::_Ask(Awaiting what, int32_t counter) {
  mAwait = what;
  nWaitCounter = counter;
  bAnswered = false;
  nAnswerCode = 0;
}

engine::Routine AutoWings::_Answer(RoadRun& run, bool& came) {
  // A named local lives in the coroutine's frame, so the condition lasts for the whole wait.
  const std::function<bool()> answered = [this] { return bAnswered; };
  co_await RoadWait(run, answered);
  // Disarmed on a timeout too, so that an answer arriving late is ignored by the listeners instead
  // of counting for a later request.
  mAwait = Awaiting::none;
  came = bAnswered;
  // The form shows the answer a frame after it came.
  if (came) co_await engine::NextFrame();
}

// Serves each exit of Play, also those before the costume form was opened, hence the checks for an
// empty handle and for a form that is not showing.
void AutoWings::_Close() {
  if (UIEquipWind* f = mWing.Get(); f && f->eStatus() == UIForm::show) f->OnClose();
  if (UIEquipDress* f = mDress.Get(); f && f->eStatus() == UIForm::show) f->OnClose();
}

// The run is taken by value: the coroutine's frame then shares its ownership across every
// suspension. The sub-steps only borrow it by reference, which holds because Play awaits each of
// them before it goes on.
engine::Routine AutoWings::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoWings";
  const std::function<void(UILobby&)> openWings = [](UILobby& hub) { hub.InvokeUIEquipWind(); };
  co_await RoadOpenForm(*run, mWing, "wing form", "the hub opens the wing form", openWings);
  if (run->GaveUp()) co_return _Close();
  _TellWings();
  bool came = false;
  // False here only means there was nothing to fuse, so the step goes on to the wear either way.
  if (_Fuse()) {
    co_await _Answer(*run, came);
    WingsLog(came ? "answer: fuse code " + std::to_string(nAnswerCode) + "; " + std::to_string(BagWings()) +
                        " wings left in the bag, " + std::to_string(WingUtils::findUnUseWing().size()) + " spares"
                  : "no answer to the fuse; going on");
  }
  // Each press waits for the wing form to be on top of the hub. A wear rebuilds the role in
  // place, which opens nothing over it, so nothing is closed here: a form on top is a fault.
  const std::function<bool()> onTop = [this] { return OnTopOfHub(mWing); };
  co_await RoadWait(*run, onTop);
  if (!_Wear()) {
    run->GiveUp("no owned wing to wear");
    co_return _Close();
  }
  co_await _Answer(*run, came);
  if (came) _TellWingAnswer();
  else WingsLog("no answer to the wear; going on");
  co_await RoadWait(*run, onTop);
  // Works only on the wing that _Wear left selected. If that wear had no effect, the wing is not
  // shown, _TakeOff returns false and the second wear is skipped as well.
  if (_TakeOff()) {
    co_await _Answer(*run, came);
    WingsLog(came ? "answer: counter 10000103 = " + std::to_string(Counter(kWingCounter))
                  : "no answer to the take-off; going on");
    co_await RoadWait(*run, onTop);
    if (_Wear()) {
      co_await _Answer(*run, came);
      if (came) _TellWingAnswer();
      else WingsLog("no answer to the wear; going on");
    }
  }
  // The costume form opens once the wing form has left the hub.
  if (UIEquipWind* f = mWing.Get(); f && f->eStatus() == UIForm::show) f->OnClose();
  const std::function<void(UILobby&)> openDress = [](UILobby& hub) { hub.InvokeUIEquipDecorate(); };
  co_await RoadOpenForm(*run, mDress, "costume form", "the hub opens the costume form", openDress);
  if (run->GaveUp()) co_return _Close();
  // No GiveUp here, unlike after _Wear: _WearDress has already given the run its reason on both of
  // its false returns.
  if (!_WearDress(*run)) co_return _Close();
  co_await _Answer(*run, came);
  if (!came) {
    run->GiveUp("no answer to the costume's wear");
    co_return _Close();
  }
  UIDressDetail* d = UIDressDetail::instance_.Get();
  WingsLog("answer: counter 10000101 = " + std::to_string(Counter(kDressCounter)) + "; the costume is " +
           (d && d->getDressStatus() == UIDressDetail::WORN ? "worn" : "not worn"));
  WingsLog("done");
  _Close();
}

// Reads the panel and the button as they stand, so it belongs after _Answer, whose extra frame
// lets the form catch up with the answer.
void AutoWings::_TellWingAnswer() {
  UIWingDetail* d = mWing ? mWing->wingDetail.Get() : nullptr;
  WingsLog("answer: counter 10000103 = " + std::to_string(Counter(kWingCounter)) + "; the wing is " +
           StatusName(d ? d->getWingStatus() : 0) + ", the button reads \"" +
           (mWing && mWing->wearLabel ? mWing->wearLabel->text() : std::string()) + "\"");
}

bool AutoWings::_TakeOff() {
  UIWingDetail* d = mWing ? mWing->wingDetail.Get() : nullptr;
  if (!d || d->getWingStatus() != UIWingDetail::SHOWN) {
    WingsLog("the chosen wing is not shown; nothing to take off");
    return false;
  }
  WingsLog("request Msg.SetCounter.Req: take off " + d->getWingName() + " (counter 10000103 := 0)");
  // Pressed before _Ask, the reverse of _Wear: the press itself changes the counter locally, and
  // with the wait already armed OnCounterUpdate could take that change for the server's answer.
  mWing->onWearOrGetHandler();
  // The write reached the role at once; the server's answer is the next.
  _Ask(Awaiting::counter, kWingCounter);
  WingsLog("applied at once: counter 10000103 = " + std::to_string(Counter(kWingCounter)) + "; the wing is " +
           StatusName(d->getWingStatus()));
  return true;
}

void AutoWings::_TellWings() {
  UIEquipWind* form = mWing.Get();
  std::string list;
  // The form is tested in the loop condition, so without a form or list the loop is skipped and
  // the log line still goes out, with -1 as the chosen entry.
  for (int i = 0; form && form->uilstEquipList && i < form->uilstEquipList->ActiveCount(); ++i) {
    auto* e = dynamic_cast<UIEquipWingBtn*>(form->uilstEquipList->At(i));
    if (!e || !e->mConf) continue;
    const ItemPtr mine = WingUtils::findMyWing(e->mConf->idx());
    list += " " + e->mConf->name() + (mine ? " level " + std::to_string(mine->src.lvl()) : std::string(" not owned"));
  }
  UIWingDetail* d = form ? form->wingDetail.Get() : nullptr;
  WingsLog("the wing form shows" + list + "; chosen entry " + std::to_string(form ? form->curWingIndex : -1) + " (" +
           StatusName(d ? d->getWingStatus() : 0) + ")");
}

bool AutoWings::_Fuse() {
  UIEquipWind* form = mWing.Get();
  UIUnUseWings* spares = form ? form->plResolve.Get() : nullptr;
  // A hidden panel counts as no spares, whatever its list still holds.
  if (!spares || !spares->gameObject()->activeSelf() || spares->_unUselist.empty()) {
    WingsLog("no spare wings to fuse");
    return false;
  }
  // The names are gathered before OnFuse is called, while the list still shows what is about to be
  // fused.
  std::string ids;
  for (const ItemPtr& w : spares->_unUselist) ids += " " + w->name() + "/" + std::to_string(w->src.lvl());
  WingsLog("request Msg.OperItems.Req 200212: fuse " + std::to_string(spares->_unUselist.size()) + " spares:" + ids);
  _Ask(Awaiting::fuse);
  spares->OnFuse();
  return true;
}

// An owned wing that is not shown, through its list entry and the wear button.
bool AutoWings::_Wear() {
  UIEquipWind* form = mWing.Get();
  if (!form || !form->uilstEquipList) return false;
  for (int i = 0; i < form->uilstEquipList->ActiveCount(); ++i) {
    auto* e = dynamic_cast<UIEquipWingBtn*>(form->uilstEquipList->At(i));
    if (!e || !e->mConf) continue;
    // 0 means no wing has been picked yet, so any entry will do. The first wear stores its index,
    // and the wear after the take-off then accepts only that same wing.
    if (nWingIdx != 0 && e->mConf->idx() != nWingIdx) continue;
    // The status is read from the detail panel, which follows the selection, so the entry must be
    // selected first. When nothing matches, the last entry tried stays selected.
    form->OnToggleSelect(e->gameObject()->GetComponent<widgets::Toggle>());
    UIWingDetail* d = form->wingDetail.Get();
    if (!d || d->getWingStatus() != UIWingDetail::OWNED) continue;
    nWingIdx = e->mConf->idx();
    WingsLog("request Msg.OperItems.Req 200313: wear " + d->getWingName() + " (item " + std::to_string(d->getWingId()) +
             ")");
    // Armed before the press, so that a counter update raised during the call is not missed.
    _Ask(Awaiting::counter, kWingCounter);
    form->onWearOrGetHandler();
    return true;
  }
  return false;
}

bool AutoWings::_WearDress(RoadRun& run) {
  UIEquipDress* form = mDress.Get();
  UIDressDetail* d = UIDressDetail::instance_.Get();
  if (!form || !d || !form->uilstEquipList) {
    run.GiveUp("the costume form has no detail panel");
    return false;
  }
  std::string list;
  // -1 until an owned costume is found, since 0 is a valid entry.
  int owned = -1;
  for (int i = 0; i < form->uilstEquipList->ActiveCount(); ++i) {
    auto* cell = dynamic_cast<UIEquipDressBtn*>(form->uilstEquipList->At(i));
    if (!cell || !cell->mConf) continue;
    form->OnSelectDress(cell->gameObject()->GetComponent<widgets::Toggle>());
    list += " " + cell->mConf->name() + ": \"" + (form->buttonStateText ? form->buttonStateText->text() : "") + "\"";
    // Keeps the first owned entry but walks on, so that the log tells every costume. With the
    // statuses worn, owned, owned, missing, owned becomes 1 and stays 1.
    if (d->getDressStatus() == UIDressDetail::OWNED && owned < 0) owned = i;
  }
  WingsLog("the costume form shows" + list);
  auto* cell = owned >= 0 ? dynamic_cast<UIEquipDressBtn*>(form->uilstEquipList->At(owned)) : nullptr;
  if (!cell) {
    run.GiveUp("no owned costume to wear");
    return false;
  }
  // The walk above left its last entry selected, and the wear button acts on the selection, so the
  // chosen entry is selected again.
  form->OnSelectDress(cell->gameObject()->GetComponent<widgets::Toggle>());
  WingsLog("request Msg.OperItems.Req 200311: wear " + d->getDressName() + " (item " + std::to_string(d->getDressId()) +
           ")");
  _Ask(Awaiting::counter, kDressCounter);
  form->onWearOrGetHandler();
  return true;
}

// Takes only the fuse's answer; the wears are awaited through their counters. The code is kept for
// the log and not judged, so a failed fuse also ends the wait.
void AutoWings::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  if (mAwait == Awaiting::fuse && res.oper() == UIUnUseWings::kEventItemFuse) {
    bAnswered = true;
    nAnswerCode = res.code();
  }
}

// Any update of the awaited counter is the answer, whatever its new value, which lets one check
// serve both wearing and taking off. While 10000103 is awaited, an update of 10000101 is ignored.
void AutoWings::OnCounterUpdate(const Def::Counter*, const Def::Counter& cnt) {
  if (mAwait == Awaiting::counter && cnt.type() == nWaitCounter) bAnswered = true;
}
