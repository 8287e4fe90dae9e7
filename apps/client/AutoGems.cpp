/*
 * Drives the gem form and then the fight badge form through one coroutine, Play, with _OpenSlot
 * awaited inside it. Before each request mAwait names the answer expected, and the listeners drop
 * the others; slot and badge answers set bAnswered, while combine answers count nCombinesOut down.
 * Forms are held by handle and fetched again after waits, since they can go away in between. The
 * gem form is closed before the badge form opens.
 */
#include "AutoGems.h"

#include "AutoForms.h"
#include "Msg/CombineItem.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/equip/UIFightBadgeStr.h"
#include "features/equip/UIGem.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "ui/UIMessageBox.h"

namespace {
void GemsLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoGems: " + text); }

const char* SlotStateName(UIEquipGemSlot::eSlotStatus s) {
  switch (s) {
    case UIEquipGemSlot::eSlotStatus::LOCK: return "locked";
    case UIEquipGemSlot::eSlotStatus::CANOPEN: return "can open";
    case UIEquipGemSlot::eSlotStatus::OPENED: return "open";
    case UIEquipGemSlot::eSlotStatus::CANUP: return "gem, can level up";
    default: return "gem";
  }
}

std::string BadgeText(const Item* it) {
  return it ? it->name() + " at level " + std::to_string(it->src.lvl()) : std::string("no badge");
}
}  // namespace

void AutoGems::Start() {
  ItemOPNotifier::Instance().AddListener(this);
  MainRoleNotifier::Instance().AddListener(this);
}

void AutoGems::OnDestroy() {
  ItemOPNotifier::Instance().RemoveListener(this);
  MainRoleNotifier::Instance().RemoveListener(this);
}

engine::Routine AutoGems::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoGems";
  const std::function<void(UILobby&)> opener = [](UILobby& hub) { hub.InvokeUIGem(nullptr); };
  co_await RoadOpenForm(*run, mGem, "gem form", "the hub opens the gem form", opener);
  if (run->GaveUp()) co_return;
  if (UIGem* form = mGem.Get()) {
    std::string pieces;
    // Builds field:name pairs for the six entries; an entry with field 3 and no item reads " 3:-".
    for (int i = 0; i < 6; ++i)
      if (UIRoleEquipSlot* e = form->EquipEntry(i))
        pieces += " " + std::to_string(e->field) + ":" + (e->mCurItem() ? e->mCurItem()->name() : "-");
    GemsLog("the gem form shows" + pieces + "; chosen entry " + std::to_string(form->nSelectedEquipIndex) + ", " +
            std::to_string(form->ShownGems().size()) + " gem stacks in the bag");
    // The weapon, last of the six, through its entry's button.
    UIRoleEquipSlot* weapon = form->EquipEntry(5);
    if (weapon && weapon->btnEquip) {
      GemsLog("choose the entry of " + (weapon->mCurItem() ? weapon->mCurItem()->name() : std::string("-")));
      form->OnViewEquipItem(weapon->btnEquip.Get());
    }
  }
  // The form gets a frame after the choice before its slot cells are read.
  co_await engine::NextFrame();
  co_await _OpenSlot();
  co_await engine::WaitForSeconds(0.5f);
  _Combine();
  // With no request out there is nothing to wait for. A timeout leaves the number of missing
  // answers in nCombinesOut.
  if (nCombinesOut > 0) {
    const std::function<bool()> combined = [this] { return nCombinesOut <= 0; };
    co_await RoadWait(*run, combined);
    if (nCombinesOut > 0) GemsLog("combine answers missing: " + std::to_string(nCombinesOut));
  }
  // From here a late combine answer is ignored.
  mAwait = Awaiting::none;
  _CloseGem();
  co_await engine::WaitForSeconds(kRoadSettleSeconds);
  // Without a worn badge or a hub this gives the run up, which the next check turns into an early
  // end.
  _OpenBadge(*run);
  if (run->GaveUp()) co_return;
  co_await engine::WaitForSeconds(kRoadSettleSeconds);
  // The handle is empty when no badge form was found, and that ends the step the same way as a
  // disabled button.
  UIFightBadgeStr* form = mBadge.Get();
  widgets::Button* btn = form ? form->btnStrEx.Get() : nullptr;
  if (!form || !btn || !btn->isEnabled()) {
    _Finish(*run, "the badge cannot be strengthened");
    co_return;
  }
  GemsLog("request Msg.OperItems.Req 200201: strengthen " + BadgeText(form->mItem.get()));
  // Set before the click, so an answer that comes during it is counted.
  mAwait = Awaiting::badge;
  bAnswered = false;
  btn->Click();
  const std::function<bool()> answered = [this] { return bAnswered; };
  co_await RoadWait(*run, answered);
  mAwait = Awaiting::none;
  if (!bAnswered) {
    _Finish(*run, "no answer to the badge strengthen");
    co_return;
  }
  // Frames passed during the wait, so the form is fetched again and may be null. A refusal is
  // logged with its code and still ends the step as done.
  form = mBadge.Get();
  GemsLog("answer Msg.OperItems.Res: " +
          (nAnswerCode != 0 ? "refused, code " + std::to_string(nAnswerCode)
                            : "the badge form shows " + BadgeText(form ? form->mItem.get() : nullptr) +
                                  (form && form->txtProgStrExp ? " (\"" + form->txtProgStrExp->text() + "\")" : "")));
  if (form)
    if (UILobby* town = Lobby::UI()) town->HideForm(form);
  _Finish(*run, "done");
}

// Opens at most one slot. It gets no RoadRun, so it keeps its own deadline, and its early returns
// leave the run going on to the combine.
engine::Routine AutoGems::_OpenSlot() {
  UIGem* form = mGem.Get();
  UIEquipGemSlot* target = nullptr;
  std::string states;
  for (int i = 0; form && i < 5; ++i)
    if (UIEquipGemSlot* cell = form->SlotCell(i)) {
      states += " " + std::to_string(cell->field()) + ":" + SlotStateName(cell->Status());
      // The first openable slot wins, while the loop goes on to log the rest: with locked, can
      // open, can open, the second cell is the target. A missing form leaves the list empty.
      if (!target && cell->Status() == UIEquipGemSlot::eSlotStatus::CANOPEN) target = cell;
    }
  GemsLog("the chosen piece's slots:" + (states.empty() ? std::string(" none") : states));
  if (!target) {
    GemsLog("no slot to open");
    co_return;
  }
  nSlotField = target->field();
  // The answer is known by this unlock counter, so its type must be stored before the box is
  // confirmed.
  nSlotCounter = PlayerItemUtils::GetGemUnlockField(target->equipField(), target->pos());
  form->ShowOpenMessage(target);
  // The box is looked for in the same frame, so it must be up when ShowOpenMessage returns.
  UIMessageBox* box = UIMessageBox::mInstance.Get();
  if (!box || !box->mCurMsg) {
    GemsLog("the opening box did not show");
    co_return;
  }
  GemsLog("box \"" + box->mCurMsg->txt + "\" [OK]; request Msg.SetEvent.Req 203007 for slot " +
          std::to_string(nSlotField));
  mAwait = Awaiting::slot;
  bAnswered = false;
  box->OnBtnOK();
  const double until = engine().time().time + kRoadAnswerSeconds;
  while (!bAnswered && engine().time().time < until) co_await engine::NextFrame();
  mAwait = Awaiting::none;
  if (!bAnswered) {
    GemsLog("no answer to the slot opening; going on");
    co_return;
  }
  // Looks the cell up again by field, because the pointer from before the wait may no longer be
  // valid.
  UIEquipGemSlot* cell = mGem ? mGem->GetSlotByField(nSlotField) : nullptr;
  GemsLog("answer: unlock counter " + std::to_string(nSlotCounter) + " set; the slot " + std::to_string(nSlotField) +
          " shows " + (cell ? SlotStateName(cell->Status()) : "nothing") +
          (cell && cell->uiEOS && cell->uiEOS->gameObject()->activeSelf() ? " with the unlock effect" : ""));
}

void AutoGems::_Combine() {
  UIGem* form = mGem.Get();
  // Zeroed first, so without a form Play skips its wait instead of using an old count.
  nCombinesOut = 0;
  if (!form) return;
  mAwait = Awaiting::combine;
  form->OnBtnOneKeyCombine();
  // The form tells how many requests are still out after the press; each answer then takes one
  // off.
  nCombinesOut = form->PendingCombines();
  GemsLog("one-key combine: request Msg.CombineItem.Req x" + std::to_string(nCombinesOut));
}

void AutoGems::_CloseGem() {
  if (UIGem* form = mGem.Get())
    if (UILobby* hub = Lobby::UI()) hub->HideForm(form);
  // Emptied even when there was no hub to hide the form.
  mGem.Reset();
}

void AutoGems::_OpenBadge(RoadRun& run) {
  MainRole* me = PlayerManager::CurMainRole();
  const ItemPtr badge = me && me->mEquipList ? me->mEquipList->GetEquipByField(UIFightBadgeStr::kBadgeField) : nullptr;
  UILobby* hub = Lobby::UI();
  if (!badge || !hub) return _Finish(run, "no fight badge worn");
  GemsLog("the worn fight badge is " + BadgeText(badge.get()) + "; the hub opens the fight badge form");
  hub->InvokeUIFightBadgeStr();
  // The form is searched for among the live objects after the hub call; if several are found, the
  // last one stays in mBadge.
  for (UIFightBadgeStr* f : engine().FindObjectsOfType<UIFightBadgeStr>()) mBadge = f;
}

// Only the exact text "done" counts as success; another reason gives the run up with that text.
void AutoGems::_Finish(RoadRun& run, const std::string& why) {
  if (why == "done") GemsLog(why);
  else run.GiveUp(why);
}

void AutoGems::OnItemCombine(const Msg::CombineItem::Res& res) {
  if (mAwait != Awaiting::combine) return;
  // Refused answers count as well: with 3 requests, two combined and one refused bring it to 0 and
  // end the wait.
  --nCombinesOut;
  std::string gained;
  for (const Def::Item& it : res.item()) gained += " " + std::to_string(it.idx()) + "x" + std::to_string(it.stack());
  GemsLog("answer Msg.CombineItem.Res: " +
          (res.code() != 0 ? "refused, code " + std::to_string(res.code()) : "the bag now holds" + gained));
}

void AutoGems::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  // Other item operations can be answered in the meantime, so the operation must match too.
  if (mAwait != Awaiting::badge || res.oper() != UIFightBadgeStr::kEventItemUpgrade) return;
  bAnswered = true;
  nAnswerCode = res.code();
}

void AutoGems::OnCounterUpdate(const Def::Counter*, const Def::Counter& cnt) {
  // Only the type is compared, not the counter's value: an update of the awaited counter is taken
  // as the answer.
  if (mAwait == Awaiting::slot && cnt.type() == nSlotCounter) bAnswered = true;
}
