/*
 * Works through the jewelry form and the grail form by clicking their own cells and buttons, and
 * checks each result against the server's answer. Play opens the form, then runs the stone feed,
 * the grail feed and the sale in that order. For each request, _Ask notes the operation code to
 * listen for, the click sends it, OnItemOper records the matching answer, and _Answer waits for it
 * and reports whether it was granted. A missing item or button skips just that part, and _Close
 * runs at the end on the failing path as well.
 */
#include "AutoJewelry.h"

#include "AutoForms.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/equip/UIEquipGrail.h"
#include "features/equip/UIEquipJewelry.h"
#include "item/EquipmentList.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Toggle.h"

namespace {
void JewLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoJewelry: " + text); }
// Describes the piece in an equipment field for the log, or says "nothing" when there is no role,
// no equipment list or no piece there.
std::string Worn(int32_t field) {
  MainRole* me = PlayerManager::CurMainRole();
  const ItemPtr it = me && me->mEquipList ? me->mEquipList->GetEquipByField(field) : nullptr;
  if (!it) return "nothing";
  return it->name() + " at level " + std::to_string(it->src.lvl()) + " with experience " + std::to_string(it->src.exp_lvl());
}
}  // namespace

void AutoJewelry::Start() { ItemOPNotifier::Instance().AddListener(this); }

void AutoJewelry::OnDestroy() { ItemOPNotifier::Instance().RemoveListener(this); }

void AutoJewelry::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  // Zero means that no request is pending. Answers to other operations pass by, so the fields
  // below describe just the awaited one.
  if (nWaitOper == 0 || res.oper() != nWaitOper) return;
  bAnswered = true;
  nAnswerCode = res.code();
  nAnswerItems = res.item_size();
}

// Must run before the click that sends the request: it wipes the previous answer, which would
// otherwise end the next wait at once, and an answer is not recorded until nWaitOper is set.
void AutoJewelry::_Ask(int32_t oper) {
  nWaitOper = oper;
  bAnswered = false;
  nAnswerCode = 0;
}

// Takes what by value so the coroutine owns the text across its waits. granted is a reference to
// the caller's variable, which stays alive because Play awaits this routine; it is true only for
// an answer with code 0.
engine::Routine AutoJewelry::_Answer(RoadRun& run, std::string what, bool& granted) {
  const std::function<bool()> answered = [this] { return bAnswered; };
  co_await RoadWait(run, answered);
  // Stops the listening even after a timeout, so a late answer cannot be taken for the reply to
  // the next request.
  nWaitOper = 0;
  granted = false;
  if (!bAnswered) {
    JewLog("no answer came to the " + what + "; going on");
    co_return;
  }
  // The form shows the answer a frame after it came.
  co_await engine::NextFrame();
  granted = nAnswerCode == 0;
  if (!granted) JewLog("answer Msg.OperItems.Res to the " + what + ": refused, code " + std::to_string(nAnswerCode));
}

engine::Routine AutoJewelry::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoJewelry";
  const std::function<void(UILobby&)> opener = [](UILobby& hub) { hub.InvokeUIEquipJew(nullptr); };
  co_await RoadOpenForm(*run, mForm, "jewelry form", "the hub opens the jewelry form", opener);
  if (run->GaveUp()) {
    _Close();
    co_return;
  }
  bool granted = false;
  if (_Feed()) {
    co_await _Answer(*run, "stone feed", granted);
    if (granted) JewLog("answer Msg.OperItems.Res: the slot panel's ring base is " + Worn(71));
  }
  if (_OpenGrail()) {
    co_await RoadAwaitForm(*run, mGrail, "the grail form did not open");
    // A grail form that does not open leaves the sale still to do.
    if (run->GaveUp()) {
      // The failed wait marked the whole run as given up. Clearing the mark lets the run go on to
      // the sale.
      run->sGaveUp.clear();
    } else if (_FeedGrail()) {
      co_await _Answer(*run, "grail feed", granted);
      if (granted && mGrail && mGrail->uiGrail)
        JewLog("answer Msg.OperItems.Res: the grail widget shows attack " + mGrail->uiGrail->txtAttack->text());
    }
    if (UIEquipGrail* g = mGrail.Get()) g->OnClose();
  }
  // The sale is asked on the jewelry form once it shows again over the closed grail.
  const std::function<bool()> back = [this] {
    // Ready to sell once the grail form is gone or inactive and the jewelry form reports itself
    // shown. If the grail was not opened, the first half already holds.
    const bool grailUp = mGrail && mGrail->gameObject()->activeInHierarchy();
    return !grailUp && mForm && mForm->eStatus() == UIForm::show;
  };
  co_await RoadWait(*run, back);
  if (_Sell()) {
    co_await _Answer(*run, "one-key sell", granted);
    if (granted)
      JewLog("answer Msg.OperItems.Res: " + std::to_string(nAnswerItems) + " pieces sold; the form lists " +
             std::to_string(UIEquipJewelry::SortedJewelryList().size()) + " bag jewelry items");
  }
  _Close();
}

bool AutoJewelry::_Feed() {
  UIEquipJewelry* form = mForm.Get();
  // The ring in slot 21 must be worn, because clicking its slot is what sends the feed further
  // down.
  UIRoleEquipSlot* ring = form && form->mUIRoleEquip ? form->mUIRoleEquip->GetSlotByField(21) : nullptr;
  if (!ring || !ring->mCurItem() || !form->tggAllType || !form->tgStrengthenStone) {
    JewLog("no worn ring to feed");
    return false;
  }
  JewLog("the slot panel shows the ring " + ring->mCurItem()->name() + " on the base " + Worn(71));
  // Switches the list to stones before its first cell is read; under another filter, cell 0 could
  // be a piece of jewelry.
  form->tggAllType->SetSelection(form->tgStrengthenStone.Get(), true);
  UIJewelryItemButton* stone =
      form->uilstJew ? dynamic_cast<UIJewelryItemButton*>(form->uilstJew->At(0)) : nullptr;
  if (!stone || !stone->mItem) {
    JewLog("no base stone in the bag");
    return false;
  }
  // The order matters: the stone's click selects it, _Ask starts the listening, and the ring's
  // click then sends the request with that stone.
  stone->OnClick();
  JewLog("request Msg.OperItems.Req: oper 200225, base " + Worn(71) + ", stone " + stone->mItem->name());
  _Ask(UIEquipJewelry::kEventBaseUpgrade);
  ring->OnClick();
  return true;
}

bool AutoJewelry::_OpenGrail() {
  UIEquipJewelry* form = mForm.Get();
  // Takes the list off the stone filter that _Feed may have left on. This happens before the
  // button is tested, so the form returns to jewelry even when the grail is closed.
  if (form && form->tggAllType && form->tgJewerly) form->tggAllType->SetSelection(form->tgJewerly.Get(), true);
  if (!form || !form->btnGrail || !form->btnGrail->isEnabled()) {
    JewLog("the grail button is closed");
    return false;
  }
  JewLog("the grail button opens the grail form");
  form->btnGrail->Click();
  return true;
}

bool AutoJewelry::_FeedGrail() {
  UIEquipGrail* g = mGrail.Get();
  // The cast yields null for an absent or different cell, so an empty list ends in the log line
  // below.
  auto* cell = g && g->uilstJew ? dynamic_cast<UIJewelryItemButton*>(g->uilstJew->At(0)) : nullptr;
  if (!cell || !cell->mItem || !g->btnGrail) {
    JewLog("no orange piece to feed the grail");
    return false;
  }
  cell->OnClick();
  JewLog("request Msg.OperItems.Req: oper 200240, grail " + Worn(90) + ", piece " + cell->mItem->name());
  _Ask(UIEquipGrail::kEventGrailUpgrade);
  g->btnGrail->Click();
  return true;
}

bool AutoJewelry::_Sell() {
  UIEquipJewelry* form = mForm.Get();
  if (!form || !form->trOneKeySell || !form->uilstRanks) {
    JewLog("no one-key sell");
    return false;
  }
  // Starts the sale on the form first, since the rank rows are read from it next. Ticking the
  // first row limits the sale to that rank, and OnSureToSell confirms it after _Ask has begun to
  // listen.
  form->OnOneKeyToSell();
  UIListItem* row = form->uilstRanks->At(0);
  auto* tick = row ? row->gameObject()->GetComponentInChildren<widgets::Toggle>(true) : nullptr;
  if (!tick) {
    JewLog("no rank to tick");
    return false;
  }
  tick->SetValue(true);
  JewLog("request Msg.OperItems.Req: oper 200106, one-key sell of rank 1");
  _Ask(UIEquipJewelry::kEventItemSell);
  form->OnSureToSell();
  return true;
}

void AutoJewelry::_Close() {
  // Hides the form only if both it and the hub still exist. The handles are dropped either way, so
  // a later use finds them empty.
  if (UIEquipJewelry* form = mForm.Get())
    if (UILobby* hub = Lobby::UI()) hub->HideForm(form);
  mForm.Reset();
  mGrail.Reset();
  JewLog("done");
}
