#include "AutoWeapon.h"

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

void AutoWeapon::_Next(Stage s) {
  mStage = s;
  mTime = 0;
  bAnswered = false;
  nAnswerCode = 0;
}

std::string AutoWeapon::_WeaponText() const {
  const auto w = WornWeapon();
  if (!w) return "no weapon";
  const WeaponItem::WeaponAttr a = w->GetWeaponAttr();
  std::string s = w->name() + " +" + std::to_string(a.nAttrBaseLvl) + " (attack " + std::to_string(a.nAttAdded);
  if (!a.lstExAttr.empty()) s += ", extra Lv." + std::to_string(a.lstExAttr.front().nLevel);
  return s + ")";
}

void AutoWeapon::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      UILobby* hub = Lobby::UI();
      // On a bare hub, with the blade worn.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub || !WornWeapon()) {
        mTime = 0;
        return;
      }
      UIForm* open = hub->GetActiveNonModalForm();
      if (mTime < (open ? kRoadAnswerSeconds : 1.0f)) return;
      if (open) WeaponLog("the hub still shows " + open->gameObject()->name() + "; the weapon form opens over it");
      WeaponLog("the hub opens the weapon form on " + _WeaponText());
      hub->InvokeUIEquipWeapon(nullptr);
      _Next(Stage::opening);
      break;
    }
    case Stage::opening: {
      for (UIEquipWeapon* f : engine().FindObjectsOfType<UIEquipWeapon>()) mForm = f;
      UIEquipWeapon* form = mForm.Get();
      if (form && form->eStatus() == UIForm::show && mTime >= 1.0f) {
        std::string bag;
        for (const ItemPtr& it : UIEquipWeapon::SortedPackItems()) {
          const std::string tag = UIEquipWeapon::RecommendTag(*it);
          bag += " " + it->name() + (tag.empty() ? "" : " [" + tag + "]");
        }
        WeaponLog("the weapon form shows \"" + (form->txtName ? form->txtName->text() : std::string()) + "\"; the bag:" +
                  (bag.empty() ? std::string(" nothing") : bag));
        _Next(Stage::strengthen);
      } else if (mTime >= kRoadAnswerSeconds) {
        _Finish("the weapon form did not open");
      }
      break;
    }
    case Stage::strengthen:
      if (mTime >= 0.5f) _Strengthen(false);
      break;
    case Stage::strengthenAnswer:
      _Await(Stage::dear);
      break;
    case Stage::dear:
      if (mTime >= 0.5f) _Strengthen(true);
      break;
    case Stage::dearAnswer:
      _Await(Stage::extra);
      break;
    case Stage::extra:
      if (mTime >= 0.5f) _Extra();
      break;
    case Stage::extraAnswer:
      _Await(Stage::develop);
      break;
    case Stage::develop:
      if (mTime >= 0.5f) _OpenDevelop();
      break;
    case Stage::upgrade:
      if (mTime >= 1.0f) _Upgrade();
      break;
    case Stage::upgradeAnswer:
      if (bAnswered || mTime >= kRoadAnswerSeconds) {
        const UIWeaponDevelop* dev = mDevelop.Get();
        WeaponLog(bAnswered ? (nAnswerCode != 0 ? "answer: upgrade refused, code " + std::to_string(nAnswerCode)
                                                : "answer: the weapon is now " + _WeaponText() + "; the development form " +
                                                      (dev && dev->gameObject()->activeSelf() ? "stays open" : "closed"))
                            : "no answer to the upgrade");
        if (UIWeaponDevelop* d = mDevelop.Get(); d && d->gameObject()->activeSelf()) d->OnClose();
        if (UIEquipWeapon* form = mForm.Get())
          if (UILobby* hub = Lobby::UI()) hub->HideForm(form);
        _Finish("done");
      }
      break;
    case Stage::done:
      break;
  }
}

void AutoWeapon::_Await(Stage next) {
  if (!bAnswered && mTime < kRoadAnswerSeconds) return;
  if (!bAnswered) WeaponLog("no answer to request " + std::to_string(nAwaitOper) + "; going on");
  else if (nAnswerCode != 0) WeaponLog("answer: request " + std::to_string(nAwaitOper) + " refused, code " + std::to_string(nAnswerCode));
  else {
    const UIEquipWeapon* form = mForm.Get();
    WeaponLog("answer: the weapon is now " + _WeaponText() + "; the form shows \"" +
              (form && form->txtName ? form->txtName->text() : std::string()) + "\"");
  }
  _Next(next);
}

void AutoWeapon::_Strengthen(bool dear) {
  UIEquipWeapon* form = mForm.Get();
  UIEquipWeaponStr* panel = form ? form->plStr.Get() : nullptr;
  if (!panel) {
    _Next(Stage::extra);
    return;
  }
  form->showUIStrlvl();
  form->OnBtnStrLvl();
  const Config::ItemUpgrade::Item* row = UIEquipWeaponStr::StepOf(panel->mItem.get());
  if (!row) {
    WeaponLog("the weapon has no strengthen step");
    _Next(Stage::extra);
    return;
  }
  nAwaitOper = UIEquipWeaponStr::kEventWeaponUpgradeA;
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
  _Next(dear ? Stage::dearAnswer : Stage::strengthenAnswer);
}

void AutoWeapon::_Extra() {
  UIEquipWeapon* form = mForm.Get();
  UIEquipWeaponStrEx* panel = form ? form->plStrEx.Get() : nullptr;
  if (!panel) {
    _Next(Stage::develop);
    return;
  }
  form->OnBtnStrExtra();
  if (!panel->gameObject()->activeSelf() || !panel->btnStrEx || !panel->btnStrEx->isEnabled()) {
    WeaponLog("the weapon cannot be extra strengthened now");
    _Next(Stage::develop);
    return;
  }
  nAwaitOper = UIEquipWeaponStrEx::kEventWeaponUpgradeB;
  WeaponLog("request Msg.OperItems.Req 203102: extra strengthen \"" +
            (panel->txtExAttr1 ? panel->txtExAttr1->text() : std::string()) + "\"");
  panel->btnStrEx->Click();
  _Next(Stage::extraAnswer);
}

void AutoWeapon::_OpenDevelop() {
  UIEquipWeapon* form = mForm.Get();
  if (!form) {
    _Finish("the weapon form is gone");
    return;
  }
  WeaponLog("the development button opens the development form on " + _WeaponText());
  form->OnBtnFuse();
  for (UIWeaponDevelop* d : engine().FindObjectsOfType<UIWeaponDevelop>()) mDevelop = d;
  _Next(Stage::upgrade);
}

void AutoWeapon::_Upgrade() {
  UIWeaponDevelop* dev = mDevelop.Get();
  UIEquipWeaponUpGrade* up = dev ? dev->m_WeaponUpGrade.Get() : nullptr;
  if (!dev || !up || !dev->goBtnUpgrade || !dev->goBtnUpgrade->activeSelf()) {
    WeaponLog("the development form offers no upgrade");
    if (dev) dev->OnClose();
    _Next(Stage::upgradeAnswer);
    bAnswered = true;
    nAnswerCode = -1;
    return;
  }
  if (UIToggleGroup* tabs = dev->equipGroup.Get()) tabs->SetSelection(dev->upGrade.Get(), true);
  std::string targets;
  for (const ItemBaseRow& r : up->listWeapon) targets += " " + r->name();
  WeaponLog("the upgrade tab lists" + (targets.empty() ? std::string(" nothing") : targets) +
            "; request Msg.OperItems.Req 203105 to " + std::to_string(up->sendOperIndex));
  nAwaitOper = UIEquipWeaponUpGrade::kOperUpgrade;
  if (widgets::Button* btn = up->m_TransformButton.Get()) btn->Click();
  else up->OnTransformPressed();
  _Next(Stage::upgradeAnswer);
}

void AutoWeapon::_Finish(const std::string& why) {
  if (std::string_view(why) != "done") sGaveUp = why;
  WeaponLog(why);
  mStage = Stage::done;
  sDone = true;
}

void AutoWeapon::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  if (nAwaitOper == 0 || res.oper() != nAwaitOper) return;
  bAnswered = true;
  nAnswerCode = res.code();
}

void AutoWeapon::OnItemOperRefused(const Msg::OperItems::Res& res) { OnItemOper(res, {}); }
