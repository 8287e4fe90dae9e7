#include "AutoWeaponDevelop.h"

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

void AutoWeaponDevelop::_Next(Stage s) {
  mStage = s;
  mTime = 0;
  bAnswered = false;
  nAnswerCode = 0;
}

std::string AutoWeaponDevelop::_WeaponText() const {
  const auto w = DevelopWorn();
  if (!w) return "no weapon";
  const WeaponItem::WeaponAttr a = w->GetWeaponAttr();
  int32_t awaken = 0;
  if (w->src.has_rnd_attr())
    for (const Def::ItemDimension& d : w->src.rnd_attr().dim())
      if (d.type() == UIEquipWeaponAwaken::kAwakenType) awaken = d.lvl();
  return w->name() + " (rank " + std::to_string(w->pro ? w->pro->rank() : 0) + ", base attack " +
         std::to_string(a.nAttBase) + ", refine " + std::to_string(a.nRefine) + ", awakening " + std::to_string(awaken) +
         ")";
}

void AutoWeaponDevelop::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      UILobby* hub = Lobby::UI();
      // On a bare hub, with a weapon worn.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub || !DevelopWorn()) {
        mTime = 0;
        return;
      }
      UIForm* open = hub->GetActiveNonModalForm();
      if (mTime < (open ? kRoadAnswerSeconds : 1.0f)) return;
      DevelopLog("the hub opens the weapon form on " + _WeaponText());
      hub->InvokeUIEquipWeapon(nullptr);
      _Next(Stage::opening);
      break;
    }
    case Stage::opening: {
      for (UIEquipWeapon* f : engine().FindObjectsOfType<UIEquipWeapon>()) mForm = f;
      UIEquipWeapon* form = mForm.Get();
      if (form && form->eStatus() == UIForm::show && mTime >= 1.0f) {
        if (_OpenDevelop()) _Next(Stage::refine);
      } else if (mTime >= kRoadAnswerSeconds) {
        _Finish("the weapon form did not open");
      }
      break;
    }
    case Stage::refine:
      if (mTime >= 1.0f) _Refine();
      break;
    case Stage::refineAnswer:
      if (_Answered("refine")) _Next(Stage::wash);
      break;
    case Stage::wash:
      if (mTime >= 0.5f) _Wash();
      break;
    case Stage::washAnswer:
      if (_Answered("wash")) _Next(Stage::settle);
      break;
    case Stage::settle:
      if (mTime >= 0.5f) _Settle();
      break;
    case Stage::settleAnswer:
      if (_Answered("wash result")) _Next(Stage::transform);
      break;
    case Stage::transform:
      if (mTime >= 0.5f) _Transform();
      break;
    case Stage::transformAnswer:
      if (_Answered("transform")) _Next(Stage::reopen);
      break;
    case Stage::reopen:
      // The tabs follow the weapon's rank only when the form is shown: show it again.
      if (mTime < 0.5f) break;
      if (UIWeaponDevelop* dev = mDevelop.Get()) dev->OnClose();
      _Next(Stage::awaken);
      break;
    case Stage::awaken:
      if (mTime < 1.0f) break;
      if (mTime < 1.5f) {
        if (!_OpenDevelop()) return;
        mTime = 1.5f;
        break;
      }
      if (mTime >= 2.5f) _Awaken();
      break;
    case Stage::awakenAnswer:
      if (_Answered("awaken")) {
        if (UIWeaponDevelop* dev = mDevelop.Get(); dev && dev->gameObject()->activeSelf()) dev->OnClose();
        if (UIEquipWeapon* form = mForm.Get())
          if (UILobby* hub = Lobby::UI()) hub->HideForm(form);
        _Finish("done");
      }
      break;
    case Stage::done:
      break;
  }
}

bool AutoWeaponDevelop::_OpenDevelop() {
  UIEquipWeapon* form = mForm.Get();
  if (!form) {
    _Finish("the weapon form is gone");
    return false;
  }
  DevelopLog("the development button opens the development form on " + _WeaponText());
  form->OnBtnFuse();
  for (UIWeaponDevelop* d : engine().FindObjectsOfType<UIWeaponDevelop>()) mDevelop = d;
  if (!mDevelop) {
    _Finish("the development form did not open");
    return false;
  }
  return true;
}

bool AutoWeaponDevelop::_Answered(const char* what) {
  if (!bAnswered && mTime < kRoadAnswerSeconds) return false;
  if (!bAnswered) DevelopLog(std::string("no answer to the ") + what + "; going on");
  else if (nAnswerCode != 0) DevelopLog(std::string("answer: ") + what + " refused, code " + std::to_string(nAnswerCode));
  else DevelopLog(std::string("answer: ") + what + " applied; the weapon is now " + _WeaponText());
  return true;
}

void AutoWeaponDevelop::_Refine() {
  UIWeaponDevelop* dev = mDevelop.Get();
  UIEquipWeaponRefine* panel = dev ? dev->m_WeaponRefine.Get() : nullptr;
  if (!panel || !dev->goBtnRefine || !dev->goBtnRefine->activeSelf()) {
    DevelopLog("the development form offers no refine");
    _Next(Stage::wash);
    return;
  }
  DevelopTab(dev, dev->refine.Get());
  DevelopLog("request Msg.OperItems.Req 203103 type 2: refine " + _WeaponText() + " spending " +
             std::to_string(panel->m_sendCount) + " copies");
  nAwaitOper = UIEquipWeaponRefine::kOperRefine;
  panel->OnRefinePressed();
  _Next(Stage::refineAnswer);
}

void AutoWeaponDevelop::_Wash() {
  UIWeaponDevelop* dev = mDevelop.Get();
  UIEquipWeaponWash* wash = dev ? dev->uiEquipWeaponWash.Get() : nullptr;
  if (!wash) {
    DevelopLog("the development form offers no wash");
    _Next(Stage::transform);
    return;
  }
  DevelopTab(dev, dev->wash.Get());
  wash->OnBtnShowWash(DevelopWorn());
  const ItemBaseRow stone = DevelopWorn() ? UIEquipWeaponWash::GetWashStone(*DevelopWorn()) : nullptr;
  DevelopLog("request Msg.OperItems.Req 200230: wash " + _WeaponText() + " with " +
             (stone ? stone->name() : std::string("no fitting stone")));
  nAwaitOper = UIEquipWeaponWash::kOperWash;
  wash->OnWash();
  _Next(Stage::washAnswer);
}

void AutoWeaponDevelop::_Settle() {
  UIWeaponDevelop* dev = mDevelop.Get();
  UIEquipWeaponWash* wash = dev ? dev->uiEquipWeaponWash.Get() : nullptr;
  const auto worn = DevelopWorn();
  if (!wash || !wash->mWeaponItem || !worn || !wash->_WashItem) {
    _Next(Stage::transform);
    return;
  }
  // The rolled value is on the worn record; the panel keeps the one from before the wash.
  const int32_t was = wash->mWeaponItem->GetWeaponAttr().nAttBase, rolled = worn->GetWeaponAttr().nAttBase;
  const bool keep = rolled > was;
  DevelopLog("the wash rolled base attack " + std::to_string(rolled) + " against " + std::to_string(was) +
             (keep ? "; request Msg.OperItems.Req 200231: keep it" : "; request Msg.OperItems.Req 200232: drop it"));
  nAwaitOper = keep ? UIEquipWeaponWash::kOperWashConfirm : UIEquipWeaponWash::kOperWashCancel;
  if (keep) wash->OnConfirm();
  else wash->OnCancel();
  _Next(Stage::settleAnswer);
}

void AutoWeaponDevelop::_Transform() {
  UIWeaponDevelop* dev = mDevelop.Get();
  UIEquipWeaponTransform* panel = dev ? dev->m_WeaponTransform.Get() : nullptr;
  if (!panel || !dev->goBtnTransform || !dev->goBtnTransform->activeSelf()) {
    DevelopLog("the development form offers no transform");
    _Next(Stage::reopen);
    return;
  }
  DevelopTab(dev, dev->transForm.Get());
  std::string targets;
  for (const ItemBaseRow& r : panel->listWeapon) targets += " " + r->name();
  DevelopLog("the transform tab lists" + (targets.empty() ? std::string(" nothing") : targets) +
             "; request Msg.OperItems.Req 203104 type 7 to " + std::to_string(panel->sendOperIndex));
  nAwaitOper = UIEquipWeaponTransform::kOperTransform;
  panel->OnTransformPressed();
  _Next(Stage::transformAnswer);
}

void AutoWeaponDevelop::_Awaken() {
  UIWeaponDevelop* dev = mDevelop.Get();
  UIEquipWeaponAwaken* panel = dev ? dev->m_WeaponAwaken.Get() : nullptr;
  if (!panel || !dev->goBtnAwaken || !dev->goBtnAwaken->activeSelf()) {
    DevelopLog("the development form offers no awaken for " + _WeaponText());
    _Next(Stage::awakenAnswer);
    bAnswered = true;
    nAnswerCode = -1;
    return;
  }
  DevelopTab(dev, dev->awaken.Get());
  DevelopLog("request Msg.OperItems.Req 200207 type 10001: awaken " + _WeaponText() + " spending " +
             std::to_string(panel->m_sendCount) + " copies");
  nAwaitOper = UIEquipWeaponAwaken::kOperAwaken;
  panel->OnAwakenPressed();
  // Copies of strengthen level 10 or more need the player's yes.
  if (engine::GameObject* box = panel->m_MessageBox.Get(); box && box->activeSelf()) panel->OnContinueAwaken();
  _Next(Stage::awakenAnswer);
}

void AutoWeaponDevelop::_Finish(const std::string& why) {
  if (std::string_view(why) != "done") sGaveUp = why;
  DevelopLog(why);
  mStage = Stage::done;
}

void AutoWeaponDevelop::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  if (nAwaitOper == 0 || res.oper() != nAwaitOper) return;
  bAnswered = true;
  nAnswerCode = res.code();
}

void AutoWeaponDevelop::OnItemOperRefused(const Msg::OperItems::Res& res) { OnItemOper(res, {}); }
