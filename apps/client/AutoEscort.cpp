/*
 * Runs the escort features one after another as a state machine in Update, working the real forms
 * and panels through their own handlers. Stages that wait for the server (buying, robbed,
 * inspired) poll the role's quest or counters instead of listening for a message, and go on after
 * kStepSeconds without one. A failed robbery or diary only skips that part, while a missing cart
 * choice or inspiration panel ends the run. _Next must be used for each change of stage because it
 * also restarts the clock the limits rely on.
 */
#include "AutoEscort.h"

#include <vector>

#include "AutoForms.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "data/EventMgr.h"
#include "features/quest/TransportUtil.h"
#include "features/quest/UIInSpire.h"
#include "features/quest/UIRobbery.h"
#include "features/quest/UITransportDiary.h"
#include "features/quest/UITransportSection.h"
#include "features/quest/UITransportSelect.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UITransportLobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toggle.h"

namespace {
void EscortLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoEscort: " + text); }
UITransportSelect* SelectForm() {
  engine::GameObject* go = UITransportLobby::Find("UITransportSelect");
  return go ? go->GetComponent<UITransportSelect>() : nullptr;
}
// Without a main role this is 0, which the inspired stage reads as "not bought yet".
int32_t Inspired() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->GetCounterNum(TransportUtil::COUNTER_TRANSPORT_BATTLE_BUY + 1, 0) : 0;
}
}  // namespace

// Restarting the clock here makes each limit count from the entry into its stage.
void AutoEscort::_Next(Stage s) {
  mStage = s;
  mTime = 0;
}

void AutoEscort::_Done(const std::string& why) {
  EscortLog(why);
  _Next(Stage::done);
}

void AutoEscort::Update() {
  mTime += engine().time().deltaTime;
  UILobby* hub = Lobby::UI();
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      // On a bare hub.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub ||
          !PlayerManager::CurMainRole() || hub->GetActiveNonModalForm()) {
        // Any frame that is not ready sets the clock back, so the one second below must pass on a
        // bare hub without a break.
        mTime = 0;
        return;
      }
      if (mTime < 1.0f) return;
      const auto tickets = TransportUtil::GetTicketStatus();
      const auto robs = TransportUtil::GetRobStatus();
      EscortLog("escort rules: " + std::to_string(tickets.Left()) + " of " + std::to_string(tickets.nMaxTicket) +
                " escorts left, " + std::to_string(robs.Left()) + " of " + std::to_string(robs.nMaxRobTimes) +
                " robberies left, an escort " + (TransportUtil::isTransporting() ? "runs" : "does not run"));
      EscortLog("the escort lobby opens the cart choice");
      if (!UITransportLobby::InvokeForm("UITransportSelect")) return _Done("giving up: no cart choice form");
      _Next(Stage::select);
      break;
    }
    case Stage::select:
      // The wait gives the newly opened form some frames before _Select reads its entries.
      if (mTime < 0.5f) return;
      _Select();
      break;
    case Stage::buying:
      // Success and timeout both fall through to the common end below; only the case in between
      // returns and polls again next frame.
      if (TransportUtil::isTransporting()) {
        const RoleQuest* q = TransportUtil::GetTransportQuest();
        EscortLog("the cart was used: escort quest " + std::to_string(q ? q->src.idx() : 0) + " runs, " +
                  std::to_string(TransportUtil::GetTicketStatus().Left()) + " escorts left");
      } else if (mTime < kStepSeconds) {
        return;
      } else {
        EscortLog("giving up: the escort did not start");
      }
      // The choice form may still be up after either outcome, and the robbery stage wants no form
      // on the hub.
      if (UITransportSelect* f = SelectForm(); f && f->eStatus() == UIForm::show) f->OnClose();
      _Sections();
      _Next(Stage::robbery);
      break;
    case Stage::robbery:
      // Waits for other forms to close, but after 15 seconds goes on to the robbery even with one
      // still up.
      if (hub && hub->GetActiveNonModalForm()) {
        if (mTime < kStepSeconds) return;
      }
      // On true, _Rob has already moved to robbed; calling _Next here then would skip the wait for
      // its answer.
      if (!_Rob()) _Next(Stage::diary);
      break;
    case Stage::robbed:
      // The counter is compared with the value taken just before the request: with 1 before, the
      // answer has come once it reads 2.
      if (TransportUtil::GetRobStatus().nCurRobTimes > nRobbedBefore) {
        EscortLog("the robbery was answered: " + std::to_string(TransportUtil::GetRobStatus().Left()) + " robberies left");
      } else if (mTime < kStepSeconds) {
        return;
      } else {
        EscortLog("no answer to the robbery");
      }
      _Next(Stage::diary);
      break;
    case Stage::diary:
      if (mTime < 0.5f) return;
      _Diary();
      _Next(Stage::inspire);
      break;
    case Stage::inspire:
      if (mTime < 0.5f) return;
      _Inspire();
      break;
    case Stage::inspired: {
      engine::GameObject* go = UITransportLobby::Find("UIInSpire");
      UIInSpire* panel = go ? go->GetComponent<UIInSpire>() : nullptr;
      // The panel is needed too, since its labels are read here; with the counter up but no panel,
      // the stage runs into its time limit.
      if (Inspired() > 0 && panel) {
        EscortLog("inspired: attack " + LabelText(panel->m_AttackLabel) + ", next price " + LabelText(panel->txtCost));
      } else if (mTime < kStepSeconds) {
        return;
      } else {
        EscortLog("no answer to the inspiration");
      }
      // Closed after an answer and after a timeout alike.
      if (panel) panel->OnUIInSpireColse();
      _Done("done");
      break;
    }
    case Stage::done:
      break;
  }
}

void AutoEscort::_Select() {
  UITransportSelect* form = SelectForm();
  if (!form) return _Done("giving up: the cart choice did not show");
  const auto entries = form->ShownItems();
  std::string names;
  for (const CartRow& c : form->shopItems) names += (names.empty() ? "" : ", ") + c.name() + " (" + std::to_string(c.price_a()) + ")";
  EscortLog("the cart choice offers " + std::to_string(form->shopItems.size()) + " carts: " + names + "; " +
            LabelText(form->txtRemainTimes));
  // With no cart to buy, the buying stage is skipped, so the section list it would have shown is
  // told here instead.
  if (entries.empty()) {
    form->OnClose();
    _Sections();
    _Next(Stage::robbery);
    return;
  }
  // The toggle is set before OnBuy so that a cart is selected; the log line between them tells
  // what the form then holds as its choice.
  if (auto* t = entries.front()->gameObject()->GetComponent<widgets::Toggle>()) t->SetValue(true);
  EscortLog("buying " + (form->CurSelectItem ? form->CurSelectItem->name() : std::string("no cart")));
  form->OnBuy();
  _Next(Stage::buying);
}

void AutoEscort::_Sections() {
  engine::GameObject* go = UITransportLobby::InvokePanel("UITransportSection");
  UITransportSection* panel = go ? go->GetComponent<UITransportSection>() : nullptr;
  // A missing panel is only logged; the caller goes on to its next stage regardless.
  if (!panel) return EscortLog("no level sections panel");
  std::string list;
  for (UITransportSectionItem* e : panel->ShownItems())
    list += (list.empty() ? "" : ", ") + LabelText(e->txtTip) + (e->picChose && e->picChose->gameObject()->activeSelf() ? " (chosen)" : "");
  EscortLog("the level sections: " + list);
  panel->OnClose();
}

bool AutoEscort::_Rob() {
  const int64_t me = PlayerManager::CurMainRole() ? PlayerManager::CurMainRole()->i64ID() : 0;
  // The loop does not stop at a match, so the last cart of another role is kept: with owners 7, me
  // and 9, it is the cart of 9.
  const Def::Event* cart = nullptr;
  if (const auto* carts = EventMgr::Instance().GetEvents(TransportUtil::EVENT_OPER_ESCORT))
    for (const Def::Event& e : *carts)
      if (e.role_a() != me) cart = &e;
  if (!cart) {
    EscortLog("no other cart on the road");
    return false;
  }
  // The cart pointer leads into the event manager's own list, so what the form needs is copied out
  // before the form is opened.
  Def::Role target;
  target.set_id(cart->role_a());
  target.set_name(cart->role_tip_a().name());
  target.set_lvl(cart->role_tip_a().lvl());
  target.set_cls(cart->role_tip_a().cls());
  target.set_combat(cart->role_tip_a().combat());
  auto* form = dynamic_cast<UIRobbery*>(UITransportLobby::InvokeForm("UIRobbery"));
  if (!form) {
    EscortLog("no robbery form");
    return false;
  }
  form->ShowInfo(target);
  std::string loot;
  for (const ItemIdxNumPair& p : form->lstLoot) loot += (loot.empty() ? "" : ", ") + std::to_string(p.idx) + " x" + std::to_string(p.num);
  EscortLog("the robbery form shows " + LabelText(form->txtPlayerName) + ": loot " + (loot.empty() ? "none" : loot) +
            ", reputation " + LabelText(form->txtReputation) + ", " + LabelText(form->txtRemainTimes));
  // Must be read before OnBtnOK: the robbed stage looks for a count above this one, and a value
  // taken after the answer would never be exceeded.
  nRobbedBefore = TransportUtil::GetRobStatus().nCurRobTimes;
  form->OnBtnOK();
  // OnBtnOK may have closed the form already, hence the status test.
  if (form->eStatus() == UIForm::show) form->OnClose();
  _Next(Stage::robbed);
  return true;
}

void AutoEscort::_Diary() {
  engine::GameObject* go = UITransportLobby::InvokePanel("UITransportDiary");
  UITransportDiary* diary = go ? go->GetComponent<UITransportDiary>() : nullptr;
  if (!diary) return EscortLog("no diary panel");
  // Only the first entry with a visible strike back button is remembered. The strike itself waits
  // until the loop is over, so the entries are not acted on while they are being walked.
  UITransportDiaryItem* strike = nullptr;
  for (UITransportDiaryItem* e : diary->ShownItems()) {
    EscortLog("diary, suffered: " + LabelText(e->txtMainTip) + " " + LabelText(e->txtType));
    if (!strike && e->btnFightBack && e->btnFightBack->gameObject()->activeSelf()) strike = e;
  }
  if (strike) {
    EscortLog("striking back at " + strike->mEvent.role_tip_a().name());
    // No answer is awaited here; the diary goes straight on to its second tab.
    strike->OnFightBack();
  }
  // Toggles that have not had their first frame change without their group or event: both
  // tabs are set and the panel is told.
  if (widgets::Toggle* t = diary->tgTransport.Get()) t->SetValue(false);
  if (widgets::Toggle* t = diary->tgDug.Get()) {
    t->SetValue(true);
    diary->OnSelTab(t);
  }
  // The entries are fetched anew, because the tab change above replaces what the panel shows.
  for (UITransportDiaryItem* e : diary->ShownItems())
    EscortLog("diary, committed: " + LabelText(e->txtMainTip) + " " + LabelText(e->txtType));
  diary->OnClose();
}

void AutoEscort::_Inspire() {
  engine::GameObject* go = UITransportLobby::InvokePanel("UIInSpire");
  UIInSpire* panel = go ? go->GetComponent<UIInSpire>() : nullptr;
  if (!panel) return _Done("giving up: no inspiration panel");
  EscortLog("the inspiration panel: attack " + LabelText(panel->m_AttackLabel) + ", price " + LabelText(panel->txtCost));
  // The attack value and price are logged before this purchase and again in the inspired stage, so
  // the log shows both sides of it.
  panel->OnInSpireAddValues();
  _Next(Stage::inspired);
}
