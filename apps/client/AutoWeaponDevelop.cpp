/*
 * Takes the worn weapon through refine, wash, transform and awaken in the development form, as one
 * coroutine. _Refine, _Wash, _Transform and _Awaken check that the step is offered, show its tab,
 * arm _Ask and call the panel's own handler; the return value tells Play whether an answer is to
 * be awaited. OnItemOper, called from outside the coroutine, fills bAnswered and nAnswerCode,
 * which _Answer polls. A wash needs a second request to keep or drop its result, and the awakening
 * needs the form closed and opened again. Refused or unanswered requests are logged and the run
 * goes on.
 */
#include "AutoWeaponDevelop.h"

#include "AutoForms.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/equip/UIEquipWeapon.h"
#include "features/equip/UIEquipWeaponAwaken.h"
#include "features/equip/UIEquipWeaponRefine.h"
#include "features/equip/UIEquipWeaponTransform.h"
#include "features/equip/UIEquipWeaponWash.h"
#include "features/equip/UIWeaponDevelop.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "ui/UIToggleGroup.h"

namespace {
void DevelopLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoWeaponDevelop: " + text); }
// Looked up on each use and not kept across a wait, so an item that replaces the worn one is
// picked up.
std::shared_ptr<WeaponItem> DevelopWorn() {
  MainRole* me = PlayerManager::CurMainRole();
  return me && me->mEquipList ? std::dynamic_pointer_cast<WeaponItem>(me->mEquipList->GetEquipByField(1)) : nullptr;
}
// Chooses a tab as a touch would, so that the form shows its panel.
void DevelopTab(UIWeaponDevelop* dev, widgets::Toggle* tab) {
  if (!dev || !tab) return;
  if (UIToggleGroup* tabs = dev->equipGroup.Get()) tabs->SetSelection(tab, true);
  dev->OnToggleSelect(tab);
}
}  // namespace

void AutoWeaponDevelop::Start() { ItemOPNotifier::Instance().AddListener(this); }
void AutoWeaponDevelop::OnDestroy() { ItemOPNotifier::Instance().RemoveListener(this); }

bool AutoWeaponDevelop::Ready() const { return RoadInTown() && DevelopWorn(); }

// Called before the panel's handler; the reset keeps the last step's answer from ending the new
// wait.
void AutoWeaponDevelop::_Ask(int32_t oper) {
  nAwaitOper = oper;
  bAnswered = false;
  nAnswerCode = 0;
}

std::string AutoWeaponDevelop::_WeaponText() const {
  const auto w = DevelopWorn();
  if (!w) return "no weapon";
  const WeaponItem::WeaponAttr a = w->GetWeaponAttr();
  // Stays 0 for a weapon without random attributes or without an awakening entry; should several
  // entries match, the last one counts.
  int32_t awaken = 0;
  if (w->src.has_rnd_attr())
    for (const Def::ItemDimension& d : w->src.rnd_attr().dim())
      if (d.type() == UIEquipWeaponAwaken::kAwakenType) awaken = d.lvl();
  return w->name() + " (rank " + std::to_string(w->pro ? w->pro->rank() : 0) + ", base attack " +
         std::to_string(a.nAttBase) + ", refine " + std::to_string(a.nRefine) + ", awakening " + std::to_string(awaken) +
         ")";
}

engine::Routine AutoWeaponDevelop::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoWeaponDevelop";
  const std::function<void(UILobby&)> opener = [](UILobby& hub) { hub.InvokeUIEquipWeapon(nullptr); };
  co_await RoadOpenForm(*run, mForm, "weapon form", "the hub opens the weapon form on " + _WeaponText(), opener);
  if (run->GaveUp()) co_return;
  co_await _OpenDevelop(*run);
  if (run->GaveUp()) co_return _Close();
  // A press taken while the last one's wait overlay is up would be lost.
  if (_Refine()) co_await _Answer(*run, "refine");
  co_await RoadWait(*run, WaitBlockDown);
  // Settling is tried after any wash that went out, even a refused or unanswered one; _Settle
  // itself decides from the panel whether there is a result.
  if (_Wash()) {
    co_await _Answer(*run, "wash");
    co_await RoadWait(*run, WaitBlockDown);
    if (_Settle()) co_await _Answer(*run, "wash result");
  }
  co_await RoadWait(*run, WaitBlockDown);
  if (_Transform()) co_await _Answer(*run, "transform");
  // The tabs follow the weapon's rank only when the form is shown: show it again, once the
  // weapon form is back on top.
  co_await RoadWait(*run, WaitBlockDown);
  if (UIWeaponDevelop* dev = mDevelop.Get()) dev->OnClose();
  // True once the development form is hidden or destroyed and the weapon form is on top; the
  // development button is pressed again only after that or the timeout.
  const std::function<bool()> back = [this] {
    return !(mDevelop && mDevelop->gameObject()->activeInHierarchy()) && OnTopOfHub(mForm);
  };
  co_await RoadWait(*run, back);
  co_await _OpenDevelop(*run);
  if (run->GaveUp()) co_return _Close();
  if (_Awaken()) co_await _Answer(*run, "awaken");
  _Close();
  DevelopLog("done");
}

// Used for both openings. It does not return success: a missing weapon form or a development form
// that stays shut gives the run up, and the caller has to test GaveUp() afterwards.
engine::Routine AutoWeaponDevelop::_OpenDevelop(RoadRun& run) {
  UIEquipWeapon* form = mForm.Get();
  if (!form) {
    run.GiveUp("the weapon form is gone");
    co_return;
  }
  DevelopLog("the development button opens the development form on " + _WeaponText());
  form->OnBtnFuse();
  co_await RoadAwaitForm(run, mDevelop, "the development form did not open");
}

engine::Routine AutoWeaponDevelop::_Answer(RoadRun& run, std::string what) {
  const std::function<bool()> answered = [this] { return bAnswered; };
  co_await RoadWait(run, answered);
  // Cleared on a timeout too, so that an answer coming late is not taken for one still awaited.
  nAwaitOper = 0;
  if (!bAnswered) DevelopLog("no answer to the " + what + "; going on");
  else if (nAnswerCode != 0) DevelopLog("answer: " + what + " refused, code " + std::to_string(nAnswerCode));
  else DevelopLog("answer: " + what + " applied; the weapon is now " + _WeaponText());
}

void AutoWeaponDevelop::_Close() {
  if (UIWeaponDevelop* dev = mDevelop.Get(); dev && dev->gameObject()->activeSelf()) dev->OnClose();
  if (UIEquipWeapon* form = mForm.Get())
    if (UILobby* hub = Lobby::UI()) hub->HideForm(form);
}

bool AutoWeaponDevelop::_Refine() {
  UIWeaponDevelop* dev = mDevelop.Get();
  UIEquipWeaponRefine* panel = dev ? dev->m_WeaponRefine.Get() : nullptr;
  // A null dev gives a null panel, so the first test also guards the reads through dev after it.
  if (!panel || !dev->goBtnRefine || !dev->goBtnRefine->activeSelf()) {
    DevelopLog("the development form offers no refine");
    return false;
  }
  DevelopTab(dev, dev->refine.Get());
  DevelopLog("request Msg.OperItems.Req 203103 type 2: refine " + _WeaponText() + " spending " +
             std::to_string(panel->m_sendCount) + " copies");
  _Ask(UIEquipWeaponRefine::kOperRefine);
  panel->OnRefinePressed();
  return true;
}

bool AutoWeaponDevelop::_Wash() {
  UIWeaponDevelop* dev = mDevelop.Get();
  UIEquipWeaponWash* wash = dev ? dev->uiEquipWeaponWash.Get() : nullptr;
  if (!wash) {
    DevelopLog("the development form offers no wash");
    return false;
  }
  DevelopTab(dev, dev->wash.Get());
  wash->OnBtnShowWash(DevelopWorn());
  // Looked up for the log line only; OnWash is called without it.
  const ItemBaseRow stone = DevelopWorn() ? UIEquipWeaponWash::GetWashStone(*DevelopWorn()) : nullptr;
  DevelopLog("request Msg.OperItems.Req 200230: wash " + _WeaponText() + " with " +
             (stone ? stone->name() : std::string("no fitting stone")));
  _Ask(UIEquipWeaponWash::kOperWash);
  wash->OnWash();
  return true;
}

bool AutoWeaponDevelop::_Settle() {
  UIWeaponDevelop* dev = mDevelop.Get();
  UIEquipWeaponWash* wash = dev ? dev->uiEquipWeaponWash.Get() : nullptr;
  const auto worn = DevelopWorn();
  // There is nothing to settle without the panel, its weapon, the worn weapon or a _WashItem;
  // false then keeps Play from awaiting an answer.
  if (!wash || !wash->mWeaponItem || !worn || !wash->_WashItem) return false;
  // The rolled value is on the worn record; the panel keeps the one from before the wash.
  const int32_t was = wash->mWeaponItem->GetWeaponAttr().nAttBase, rolled = worn->GetWeaponAttr().nAttBase;
  // Strictly greater: 120 rolled to 125 is kept, while 120 rolled to 120 or 115 is dropped.
  const bool keep = rolled > was;
  DevelopLog("the wash rolled base attack " + std::to_string(rolled) + " against " + std::to_string(was) +
             (keep ? "; request Msg.OperItems.Req 200231: keep it" : "; request Msg.OperItems.Req 200232: drop it"));
  // Confirm and cancel have their own ids, so the id armed here must go with the handler called
  // below.
  _Ask(keep ? UIEquipWeaponWash::kOperWashConfirm : UIEquipWeaponWash::kOperWashCancel);
  if (keep) wash->OnConfirm();
  else wash->OnCancel();
  return true;
}

bool AutoWeaponDevelop::_Transform() {
  UIWeaponDevelop* dev = mDevelop.Get();
  UIEquipWeaponTransform* panel = dev ? dev->m_WeaponTransform.Get() : nullptr;
  if (!panel || !dev->goBtnTransform || !dev->goBtnTransform->activeSelf()) {
    DevelopLog("the development form offers no transform");
    return false;
  }
  DevelopTab(dev, dev->transForm.Get());
  std::string targets;
  for (const ItemBaseRow& r : panel->listWeapon) targets += " " + r->name();
  // The target is the panel's own sendOperIndex; the names are only told, not chosen from.
  DevelopLog("the transform tab lists" + (targets.empty() ? std::string(" nothing") : targets) +
             "; request Msg.OperItems.Req 203104 type 7 to " + std::to_string(panel->sendOperIndex));
  _Ask(UIEquipWeaponTransform::kOperTransform);
  panel->OnTransformPressed();
  return true;
}

bool AutoWeaponDevelop::_Awaken() {
  UIWeaponDevelop* dev = mDevelop.Get();
  UIEquipWeaponAwaken* panel = dev ? dev->m_WeaponAwaken.Get() : nullptr;
  if (!panel || !dev->goBtnAwaken || !dev->goBtnAwaken->activeSelf()) {
    DevelopLog("the development form offers no awaken for " + _WeaponText());
    return false;
  }
  DevelopTab(dev, dev->awaken.Get());
  DevelopLog("request Msg.OperItems.Req 200207 type 10001: awaken " + _WeaponText() + " spending " +
             std::to_string(panel->m_sendCount) + " copies");
  // Armed ahead of both calls below, as either OnAwakenPressed or the confirmation in
  // OnContinueAwaken may be the one that sends the request.
  _Ask(UIEquipWeaponAwaken::kOperAwaken);
  panel->OnAwakenPressed();
  // Copies of strengthen level 10 or more need the player's yes.
  if (engine::GameObject* box = panel->m_MessageBox.Get(); box && box->activeSelf()) panel->OnContinueAwaken();
  return true;
}

void AutoWeaponDevelop::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  // With nothing awaited nAwaitOper is 0 and the answer is dropped; a wash answer arriving while
  // the transform is awaited fails the second test.
  if (nAwaitOper == 0 || res.oper() != nAwaitOper) return;
  bAnswered = true;
  nAnswerCode = res.code();
}

// A refusal takes the same path, so it ends the wait at once instead of letting the timeout run
// out.
void AutoWeaponDevelop::OnItemOperRefused(const Msg::OperItems::Res& res) { OnItemOper(res, {}); }
