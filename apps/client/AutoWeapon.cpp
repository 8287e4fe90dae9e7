/*
 * Runs the worn weapon through strengthen, extra strengthen and upgrade as one coroutine that
 * presses the forms' buttons and awaits the answers. Play holds the order; _Strengthen, _Extra and
 * _Upgrade arm _Ask, press, and return whether there is an answer to await. The answers arrive
 * outside the coroutine through the ItemOPNotifier callbacks, which set bAnswered and nAnswerCode
 * for the waiting coroutine to see. One request is awaited at a time, as nAwaitOper holds a single
 * id. A refused or missing answer is logged and Play goes on.
 */
#include "AutoWeapon.h"

#include "AutoForms.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/equip/UIEquipWeapon.h"
#include "features/equip/UIEquipWeaponStr.h"
#include "features/equip/UIEquipWeaponStrEx.h"
#include "features/equip/UIEquipWeaponUpGrade.h"
#include "features/equip/UIWeaponDevelop.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Button.h"

namespace {
void WeaponLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoWeapon: " + text); }
std::shared_ptr<WeaponItem> WornWeapon() {
  MainRole* me = PlayerManager::CurMainRole();
  return me && me->mEquipList ? std::dynamic_pointer_cast<WeaponItem>(me->mEquipList->GetEquipByField(1)) : nullptr;
}
}  // namespace

void AutoWeapon::Start() { ItemOPNotifier::Instance().AddListener(this); }
void AutoWeapon::OnDestroy() { ItemOPNotifier::Instance().RemoveListener(this); }

bool AutoWeapon::Ready() const { return RoadInTown() && WornWeapon(); }

// Must run before the press: OnItemOper drops an answer that nAwaitOper does not name, and a
// bAnswered left from the last request would end the next wait at once.
void AutoWeapon::_Ask(int32_t oper) {
  nAwaitOper = oper;
  bAnswered = false;
  nAnswerCode = 0;
}

// Reads the worn weapon anew at each call, so the same call before and after an answer shows the
// change. A level 7 weapon with 120 added attack and a level 2 first extra attribute ends in "+7
// (attack 120, extra Lv.2)".
std::string AutoWeapon::_WeaponText() const {
  const auto w = WornWeapon();
  if (!w) return "no weapon";
  const WeaponItem::WeaponAttr a = w->GetWeaponAttr();
  std::string s = w->name() + " +" + std::to_string(a.nAttrBaseLvl) + " (attack " + std::to_string(a.nAttAdded);
  if (!a.lstExAttr.empty()) s += ", extra Lv." + std::to_string(a.lstExAttr.front().nLevel);
  return s + ")";
}

engine::Routine AutoWeapon::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoWeapon";
  const std::function<void(UILobby&)> opener = [](UILobby& hub) { hub.InvokeUIEquipWeapon(nullptr); };
  co_await RoadOpenForm(*run, mForm, "weapon form", "the hub opens the weapon form on " + _WeaponText(), opener);
  if (run->GaveUp()) co_return;
  if (const UIEquipWeapon* form = mForm.Get()) {
    std::string bag;
    for (const ItemPtr& it : UIEquipWeapon::SortedPackItems()) {
      const std::string tag = UIEquipWeapon::RecommendTag(*it);
      bag += " " + it->name() + (tag.empty() ? "" : " [" + tag + "]");
    }
    WeaponLog("the weapon form shows \"" + (form->txtName ? form->txtName->text() : std::string()) + "\"; the bag:" +
              (bag.empty() ? std::string(" nothing") : bag));
  }
  // A press taken while the last one's wait overlay is up would be lost.
  for (const bool dear : {false, true}) {
    co_await RoadWait(*run, WaitBlockDown);
    // False means that no request went out; awaiting an answer would then only run into the
    // timeout, so the second, dear pass is dropped too.
    if (!_Strengthen(dear)) break;
    co_await _Answer(*run);
  }
  co_await RoadWait(*run, WaitBlockDown);
  if (_Extra()) co_await _Answer(*run);
  co_await RoadWait(*run, WaitBlockDown);
  // Fetched from the handle again, as the form may have been destroyed during the waits above.
  UIEquipWeapon* form = mForm.Get();
  if (!form) {
    run->GiveUp("the weapon form is gone");
    co_return;
  }
  WeaponLog("the development button opens the development form on " + _WeaponText());
  form->OnBtnFuse();
  co_await RoadAwaitForm(*run, mDevelop, "the development form did not open");
  if (run->GaveUp()) co_return _Close();
  if (_Upgrade()) {
    const std::function<bool()> answered = [this] { return bAnswered; };
    co_await RoadWait(*run, answered);
    nAwaitOper = 0;
    const UIWeaponDevelop* dev = mDevelop.Get();
    WeaponLog(bAnswered ? (nAnswerCode != 0 ? "answer: upgrade refused, code " + std::to_string(nAnswerCode)
                                            : "answer: the weapon is now " + _WeaponText() + "; the development form " +
                                                  (dev && dev->gameObject()->activeSelf() ? "stays open" : "closed"))
                        : "no answer to the upgrade");
  }
  _Close();
  WeaponLog("done");
}

engine::Routine AutoWeapon::_Answer(RoadRun& run) {
  const std::function<bool()> answered = [this] { return bAnswered; };
  co_await RoadWait(run, answered);
  // Kept for the log lines, since nAwaitOper is cleared to shut out a late answer.
  const int32_t oper = nAwaitOper;
  nAwaitOper = 0;
  if (!bAnswered) {
    WeaponLog("no answer to request " + std::to_string(oper) + "; going on");
    co_return;
  }
  if (nAnswerCode != 0) {
    WeaponLog("answer: request " + std::to_string(oper) + " refused, code " + std::to_string(nAnswerCode));
    co_return;
  }
  const UIEquipWeapon* form = mForm.Get();
  WeaponLog("answer: the weapon is now " + _WeaponText() + "; the form shows \"" +
            (form && form->txtName ? form->txtName->text() : std::string()) + "\"");
}

void AutoWeapon::_Close() {
  // The development form goes first, since it was opened from the weapon form; either may be
  // missing, so this also serves when opening failed.
  if (UIWeaponDevelop* d = mDevelop.Get(); d && d->gameObject()->activeSelf()) d->OnClose();
  if (UIEquipWeapon* form = mForm.Get())
    if (UILobby* hub = Lobby::UI()) hub->HideForm(form);
}

bool AutoWeapon::_Strengthen(bool dear) {
  UIEquipWeapon* form = mForm.Get();
  UIEquipWeaponStr* panel = form ? form->plStr.Get() : nullptr;
  if (!panel) return false;
  form->showUIStrlvl();
  form->OnBtnStrLvl();
  // The step is looked up before _Ask, so a weapon with none leaves nothing awaited.
  const Config::ItemUpgrade::Item* row = UIEquipWeaponStr::StepOf(panel->mItem.get());
  if (!row) {
    WeaponLog("the weapon has no strengthen step");
    return false;
  }
  // Armed before the click, which may bring up the choice for the dearer cost; in that case
  // OnBtnUpgrade on the choice is pressed as well and the same id covers it.
  _Ask(UIEquipWeaponStr::kEventWeaponUpgradeA);
  if (widgets::Button* btn = panel->btnStr.Get()) btn->Click();
  else panel->OnBtnUpgrade();
  if (UIEquipWeaponStrExpensive* choice = panel->plStrExpensive.Get(); choice && choice->gameObject()->activeSelf()) {
    // The step's fourth cost: the second strengthen pays it too.
    if (choice->tgUse) choice->tgUse->Set(dear, false);
    choice->OnToggleType();
    WeaponLog("the step asks " + std::to_string(choice->nCostNum) + " of item " + std::to_string(choice->nCostIdx) +
              " as well; request Msg.OperItems.Req 203101 type " + (dear ? "3 (paying it)" : "1"));
    choice->OnBtnUpgrade();
  } else {
    WeaponLog("request Msg.OperItems.Req 203101 type 1: strengthen " + _WeaponText());
  }
  return true;
}

bool AutoWeapon::_Extra() {
  UIEquipWeapon* form = mForm.Get();
  UIEquipWeaponStrEx* panel = form ? form->plStrEx.Get() : nullptr;
  if (!panel) return false;
  form->OnBtnStrExtra();
  // Checked after OnBtnStrExtra, so that the panel and its button are judged with the extra
  // strengthen tab chosen.
  if (!panel->gameObject()->activeSelf() || !panel->btnStrEx || !panel->btnStrEx->isEnabled()) {
    WeaponLog("the weapon cannot be extra strengthened now");
    return false;
  }
  _Ask(UIEquipWeaponStrEx::kEventWeaponUpgradeB);
  WeaponLog("request Msg.OperItems.Req 203102: extra strengthen \"" +
            (panel->txtExAttr1 ? panel->txtExAttr1->text() : std::string()) + "\"");
  panel->btnStrEx->Click();
  return true;
}

bool AutoWeapon::_Upgrade() {
  UIWeaponDevelop* dev = mDevelop.Get();
  UIEquipWeaponUpGrade* up = dev ? dev->m_WeaponUpGrade.Get() : nullptr;
  if (!dev || !up || !dev->goBtnUpgrade || !dev->goBtnUpgrade->activeSelf()) {
    WeaponLog("the development form offers no upgrade");
    return false;
  }
  if (UIToggleGroup* tabs = dev->equipGroup.Get()) tabs->SetSelection(dev->upGrade.Get(), true);
  std::string targets;
  for (const ItemBaseRow& r : up->listWeapon) targets += " " + r->name();
  // sendOperIndex is logged as the form holds it after the tab was selected; no target is picked
  // here.
  WeaponLog("the upgrade tab lists" + (targets.empty() ? std::string(" nothing") : targets) +
            "; request Msg.OperItems.Req 203105 to " + std::to_string(up->sendOperIndex));
  _Ask(UIEquipWeaponUpGrade::kOperUpgrade);
  if (widgets::Button* btn = up->m_TransformButton.Get()) btn->Click();
  else up->OnTransformPressed();
  return true;
}

// A zero nAwaitOper means nothing is awaited. Ids must match, so an extra strengthen answer that
// comes late, during the wait for the upgrade, does not end that wait.
void AutoWeapon::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  if (nAwaitOper == 0 || res.oper() != nAwaitOper) return;
  bAnswered = true;
  nAnswerCode = res.code();
}

// A refusal ends the wait as an answer does; nAnswerCode then tells the two apart in the log.
void AutoWeapon::OnItemOperRefused(const Msg::OperItems::Res& res) { OnItemOper(res, {}); }
