/*
 * Strengthens one piece of equipment in a coroutine, Play, that works the form's own buttons.
 * _Press sends a request and raises bAwaiting; OnItemOper, called by the item notifier, stores the
 * answer in bAnswered and nAnswerCode, and Play waits on that flag before _TellAnswer logs it.
 * Start must have registered the listener before a press, or the wait can only time out.
 */
#include "AutoEquip.h"

#include "AutoForms.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/equip/UIEquipStrengthen.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"

namespace {
void EquipLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoEquip: " + text); }

std::string EquipPieceText(const Item* it) {
  return it ? it->name() + " at level " + std::to_string(it->src.lvl()) : std::string("nothing");
}
}  // namespace

// The notifier is handed this pointer itself, so OnDestroy has to take it off again.
void AutoEquip::Start() { ItemOPNotifier::Instance().AddListener(this); }

void AutoEquip::OnDestroy() { ItemOPNotifier::Instance().RemoveListener(this); }

engine::Routine AutoEquip::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoEquip";
  const std::function<void(UILobby&)> opener = [](UILobby& hub) { hub.InvokeUIEquipStr(nullptr); };
  co_await RoadOpenForm(*run, mForm, "strengthen form", "the hub opens the equipment strengthen form", opener);
  if (run->GaveUp()) co_return;
  // The form can go away while the coroutine is suspended, so the handle is tested again after the
  // waits instead of keeping a raw pointer across them.
  if (UIEquipStrengthen* form = mForm.Get()) {
    std::string cells;
    if (UIRoleEquipPl* panel = form->mUIRoleEquip.Get())
      for (int32_t f : panel->ShownFields()) {
        UIRoleEquipSlot* cell = panel->GetSlotByField(f);
        cells += " " + std::to_string(f) + ":" + (cell && cell->mCurItem() ? cell->mCurItem()->name() : "-");
      }
    EquipLog("the equipment slot panel shows" + cells + "; the form chose " + EquipPieceText(form->mCurItem().get()));
  }
  const std::function<bool()> answered = [this] { return bAnswered; };
  // The single step comes first, then the one key press with whatever the bag still pays.
  for (const bool oneKey : {false, true}) {
    // A press taken while the last one's wait overlay is up would be lost.
    co_await RoadWait(*run, WaitBlockDown);
    if (!mForm || !mForm->mCurItem()) {
      EquipLog("no piece to strengthen");
      break;
    }
    // Nothing was sent, so there is no answer to wait for; a refused single step still lets the
    // one key press be tried.
    if (!_Press(oneKey)) continue;
    co_await RoadWait(*run, answered);
    // Lowered on a timeout too, so that an answer arriving between the presses is not counted.
    bAwaiting = false;
    if (!bAnswered) {
      EquipLog("no answer came; going on");
      continue;
    }
    // The form shows the answer a frame after it came.
    co_await engine::NextFrame();
    _TellAnswer();
  }
  _Close();
}

bool AutoEquip::_Press(bool oneKey) {
  UIEquipStrengthen* form = mForm.Get();
  const EquipItem* piece = form ? form->mCurItem().get() : nullptr;
  widgets::Button* btn = form ? (oneKey ? form->btnEnhance10 : form->btnEnhance).Get() : nullptr;
  // The form refuses without a request; say so here rather than wait for an answer.
  std::string reason;
  const int32_t steps = PlayerItemUtils::GetCanStrengthTimes(piece, reason);
  // One key needs at least one payable step: steps of 0 refuses, 1 or more goes out. A null piece
  // comes from a missing form, and then btn is null as well, so the test below refuses.
  const bool pays = oneKey ? steps >= 1 : PlayerItemUtils::EquipCanStrengthen(piece);
  if (!btn || !pays || !btn->gameObject()->activeInHierarchy()) {
    EquipLog(std::string(oneKey ? "one key" : "strengthen once") + " is refused for " + EquipPieceText(piece) +
             (reason.empty() ? "" : " (" + reason + ")"));
    return false;
  }
  EquipLog(std::string("request Msg.OperItems.Req: ") +
           (oneKey ? "one key, " + std::to_string(steps) + " steps," : std::string("strengthen once")) + " " +
           EquipPieceText(piece));
  // Both flags are set before the click; set after it, they would lose an answer delivered during
  // the click.
  bAwaiting = true;
  bAnswered = false;
  btn->Click();
  return true;
}

void AutoEquip::_Close() {
  // Hiding needs both the form and the hub, but the handle is cleared in either case.
  if (UIEquipStrengthen* form = mForm.Get())
    if (UILobby* hub = Lobby::UI()) hub->HideForm(form);
  mForm.Reset();
  EquipLog("done");
}

void AutoEquip::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  // Other item operations report through the same notifier, so the answer must be awaited and be
  // of the upgrade kind.
  if (!bAwaiting || res.oper() != UIEquipStrengthen::kEventItemUpgrade) return;
  bAnswered = true;
  nAnswerCode = res.code();
}

void AutoEquip::_TellAnswer() {
  UIEquipStrengthen* form = mForm.Get();
  const std::string shown = form && form->txtLv ? form->txtLv->text() : std::string();
  EquipLog("answer Msg.OperItems.Res: " +
           (nAnswerCode != 0 ? "refused, code " + std::to_string(nAnswerCode)
                             : "the form shows " + EquipPieceText(form ? form->mCurItem().get() : nullptr) + " (\"" +
                                   shown + "\")"));
}
