#include "AutoWings.h"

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
constexpr int32_t kWingCounter = 10000103, kDressCounter = 10000101;

void WingsLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoWings: " + text); }

int32_t Counter(int32_t type) {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->GetCounterNum(type, 0) : 0;
}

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

void AutoWings::OnDestroy() {
  ItemOPNotifier::Instance().RemoveListener(this);
  MainRoleNotifier::Instance().RemoveListener(this);
}

void AutoWings::_Next(Stage s) {
  mStage = s;
  mTime = 0;
  bAnswered = false;
  nAnswerCode = 0;
}

void AutoWings::_Finish(const std::string& why) {
  if (std::string_view(why) != "done") sGaveUp = why;
  WingsLog(why);
  if (UIEquipWind* f = mWing.Get(); f && f->eStatus() == UIForm::show) f->OnClose();
  if (UIEquipDress* f = mDress.Get(); f && f->eStatus() == UIForm::show) f->OnClose();
  mStage = Stage::done;
}

void AutoWings::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      UILobby* hub = Lobby::UI();
      // On a bare hub.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub || !PlayerManager::CurMainRole()) {
        mTime = 0;
        return;
      }
      UIForm* open = hub->GetActiveNonModalForm();
      if (mTime < (open ? kRoadAnswerSeconds : 1.0f)) return;
      if (open) WingsLog("the hub still shows " + open->gameObject()->name() + "; the wing form opens over it");
      WingsLog("the hub opens the wing form");
      hub->InvokeUIEquipWind();
      _Next(Stage::opening);
      break;
    }
    case Stage::opening: {
      if (!mWing)
        for (UIEquipWind* f : engine().FindObjectsOfType<UIEquipWind>()) mWing = f;
      UIEquipWind* form = mWing.Get();
      if (form && form->eStatus() == UIForm::show && mTime >= 1.0f) {
        _TellWings();
        _Next(Stage::fuse);
      } else if (mTime >= kRoadAnswerSeconds) {
        _Finish("the wing form did not open");
      }
      break;
    }
    case Stage::fuse:
      _Fuse();
      break;
    case Stage::fuseAnswer:
      if (bAnswered || mTime >= kRoadAnswerSeconds) {
        WingsLog(bAnswered ? "answer: fuse code " + std::to_string(nAnswerCode) + "; " + std::to_string(BagWings()) +
                                 " wings left in the bag, " + std::to_string(WingUtils::findUnUseWing().size()) + " spares"
                           : "no answer to the fuse; going on");
        _Next(Stage::wear);
      }
      break;
    case Stage::wear:
      if (mTime >= 0.5f && !_Wear()) _Finish("no owned wing to wear");
      break;
    case Stage::wearAnswer:
    case Stage::wearAgainAnswer:
      if (bAnswered) {
        UIWingDetail* d = mWing ? mWing->wingDetail.Get() : nullptr;
        WingsLog("answer: counter 10000103 = " + std::to_string(Counter(kWingCounter)) + "; the wing is " +
                 StatusName(d ? d->getWingStatus() : 0) + ", the button reads \"" +
                 (mWing && mWing->wearLabel ? mWing->wearLabel->text() : std::string()) + "\"");
        _Next(mStage == Stage::wearAnswer ? Stage::takeOff : Stage::dressOpen);
      } else if (mTime >= kRoadAnswerSeconds) {
        WingsLog("no answer to the wear; going on");
        _Next(mStage == Stage::wearAnswer ? Stage::takeOff : Stage::dressOpen);
      }
      break;
    case Stage::takeOff: {
      if (mTime < 0.5f) break;
      UIWingDetail* d = mWing ? mWing->wingDetail.Get() : nullptr;
      if (!d || d->getWingStatus() != UIWingDetail::SHOWN) {
        WingsLog("the chosen wing is not shown; nothing to take off");
        _Next(Stage::dressOpen);
        break;
      }
      WingsLog("request Msg.SetCounter.Req: take off " + d->getWingName() + " (counter 10000103 := 0)");
      nWaitCounter = kWingCounter;
      _Next(Stage::takeOffAnswer);
      mWing->onWearOrGetHandler();
      bAnswered = false;  // the write reached the role at once; the server's answer is the next
      WingsLog("applied at once: counter 10000103 = " + std::to_string(Counter(kWingCounter)) + "; the wing is " +
               StatusName(d->getWingStatus()));
      break;
    }
    case Stage::takeOffAnswer:
      if (bAnswered || mTime >= kRoadAnswerSeconds) {
        WingsLog(bAnswered ? "answer: counter 10000103 = " + std::to_string(Counter(kWingCounter))
                           : "no answer to the take-off; going on");
        _Next(Stage::wearAgain);
      }
      break;
    case Stage::wearAgain:
      if (mTime >= 0.5f && !_Wear()) _Next(Stage::dressOpen);
      break;
    case Stage::dressOpen:
      if (mTime >= 0.5f) _OpenDress();
      break;
    case Stage::dressShown: {
      if (!mDress)
        for (UIEquipDress* f : engine().FindObjectsOfType<UIEquipDress>()) mDress = f;
      UIEquipDress* form = mDress.Get();
      if (form && form->eStatus() == UIForm::show && mTime >= 1.0f) {
        _TellDresses();
      } else if (mTime >= kRoadAnswerSeconds) {
        _Finish("the costume form did not open");
      }
      break;
    }
    case Stage::dressAnswer:
      if (bAnswered) {
        UIDressDetail* d = UIDressDetail::instance_.Get();
        WingsLog("answer: counter 10000101 = " + std::to_string(Counter(kDressCounter)) + "; the costume is " +
                 (d && d->getDressStatus() == UIDressDetail::WORN ? "worn" : "not worn"));
        _Finish("done");
      } else if (mTime >= kRoadAnswerSeconds) {
        _Finish("no answer to the costume's wear");
      }
      break;
    case Stage::done:
      break;
  }
}

void AutoWings::_TellWings() {
  UIEquipWind* form = mWing.Get();
  std::string list;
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

void AutoWings::_Fuse() {
  UIEquipWind* form = mWing.Get();
  UIUnUseWings* spares = form ? form->plResolve.Get() : nullptr;
  if (!spares || !spares->gameObject()->activeSelf() || spares->_unUselist.empty()) {
    WingsLog("no spare wings to fuse");
    _Next(Stage::wear);
    return;
  }
  std::string ids;
  for (const ItemPtr& w : spares->_unUselist) ids += " " + w->name() + "/" + std::to_string(w->src.lvl());
  WingsLog("request Msg.OperItems.Req 200212: fuse " + std::to_string(spares->_unUselist.size()) + " spares:" + ids);
  _Next(Stage::fuseAnswer);
  spares->OnFuse();
}

// An owned wing that is not shown, through its list entry and the wear button.
bool AutoWings::_Wear() {
  UIEquipWind* form = mWing.Get();
  if (!form || !form->uilstEquipList) return false;
  for (int i = 0; i < form->uilstEquipList->ActiveCount(); ++i) {
    auto* e = dynamic_cast<UIEquipWingBtn*>(form->uilstEquipList->At(i));
    if (!e || !e->mConf) continue;
    if (nWingIdx != 0 && e->mConf->idx() != nWingIdx) continue;
    form->OnToggleSelect(e->gameObject()->GetComponent<widgets::Toggle>());
    UIWingDetail* d = form->wingDetail.Get();
    if (!d || d->getWingStatus() != UIWingDetail::OWNED) continue;
    nWingIdx = e->mConf->idx();
    WingsLog("request Msg.OperItems.Req 200313: wear " + d->getWingName() + " (item " + std::to_string(d->getWingId()) +
             ")");
    nWaitCounter = kWingCounter;
    _Next(mStage == Stage::wear ? Stage::wearAnswer : Stage::wearAgainAnswer);
    form->onWearOrGetHandler();
    return true;
  }
  return false;
}

void AutoWings::_OpenDress() {
  if (UIEquipWind* f = mWing.Get(); f && f->eStatus() == UIForm::show) f->OnClose();
  UILobby* hub = Lobby::UI();
  if (!hub) {
    _Finish("no hub for the costume form");
    return;
  }
  WingsLog("the hub opens the costume form");
  hub->InvokeUIEquipDecorate();
  _Next(Stage::dressShown);
}

void AutoWings::_TellDresses() {
  UIEquipDress* form = mDress.Get();
  UIDressDetail* d = UIDressDetail::instance_.Get();
  if (!form || !d || !form->uilstEquipList) {
    _Finish("the costume form has no detail panel");
    return;
  }
  std::string list;
  int owned = -1;
  for (int i = 0; i < form->uilstEquipList->ActiveCount(); ++i) {
    auto* cell = dynamic_cast<UIEquipDressBtn*>(form->uilstEquipList->At(i));
    if (!cell || !cell->mConf) continue;
    form->OnSelectDress(cell->gameObject()->GetComponent<widgets::Toggle>());
    list += " " + cell->mConf->name() + ": \"" + (form->buttonStateText ? form->buttonStateText->text() : "") + "\"";
    if (d->getDressStatus() == UIDressDetail::OWNED && owned < 0) owned = i;
  }
  WingsLog("the costume form shows" + list);
  auto* cell = owned >= 0 ? dynamic_cast<UIEquipDressBtn*>(form->uilstEquipList->At(owned)) : nullptr;
  if (!cell) {
    _Finish("no owned costume to wear");
    return;
  }
  form->OnSelectDress(cell->gameObject()->GetComponent<widgets::Toggle>());
  WingsLog("request Msg.OperItems.Req 200311: wear " + d->getDressName() + " (item " + std::to_string(d->getDressId()) +
           ")");
  nWaitCounter = kDressCounter;
  _Next(Stage::dressAnswer);
  form->onWearOrGetHandler();
}

void AutoWings::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  if (mStage == Stage::fuseAnswer && res.oper() == UIUnUseWings::kEventItemFuse) {
    bAnswered = true;
    nAnswerCode = res.code();
  }
}

void AutoWings::OnCounterUpdate(const Def::Counter*, const Def::Counter& cnt) {
  const bool waiting = mStage == Stage::wearAnswer || mStage == Stage::wearAgainAnswer ||
                       mStage == Stage::takeOffAnswer || mStage == Stage::dressAnswer;
  if (waiting && cnt.type() == nWaitCounter) bAnswered = true;
}
