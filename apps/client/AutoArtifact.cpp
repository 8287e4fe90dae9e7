/*
 * Play is a coroutine that works through the operations in a fixed order, with a short pause
 * between them. Each helper records the operation it expects with _Ask, triggers it on the form
 * and returns true; Play then waits in _Answer until OnItemOper has seen the matching answers or
 * the time is up. A helper returning false either skips its operation or has ended the step
 * through _Finish, which Play tells apart with GaveUp. The two forms are held by handles and
 * fetched again in each helper, since they may vanish during a wait.
 */
#include "AutoArtifact.h"

#include "AutoForms.h"
#include "Msg/OperItems.pb.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/equip/UIArtifact.h"
#include "features/equip/UIArtifactSkill.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"

namespace {
void ArtLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoArtifact: " + text); }

// A missing item means locked; an item with field 0 is owned but not activated, and any other
// field counts as active.
const char* StateName(const UIArtifact& f) {
  if (!f.mItem) return "locked";
  return f.mItem->src.field() == 0 ? "unlocked" : "active";
}
}  // namespace

// The notifier holds this object as a listener, so the removal in OnDestroy has to stay paired
// with it; otherwise the notifier could call a destroyed object.
void AutoArtifact::Start() { ItemOPNotifier::Instance().AddListener(this); }
void AutoArtifact::OnDestroy() { ItemOPNotifier::Instance().RemoveListener(this); }

// Call before triggering the operation: it clears the previous answer, so calling it afterwards
// could wipe out one that had already come in.
void AutoArtifact::_Ask(int32_t oper, int answers) {
  nAwaitOper = oper;
  nAnswersOut = answers;
  bAnswered = false;
  nAnswerCode = 0;
}

engine::Routine AutoArtifact::_Answer() {
  // Waits for all expected answers, not just the first. The deadline is fixed once for the whole
  // group, so a batch of rune requests shares one kRoadAnswerSeconds.
  const double until = engine().time().time + kRoadAnswerSeconds;
  while (!(bAnswered && nAnswersOut <= 0) && engine().time().time < until) co_await engine::NextFrame();
  if (bAnswered && nAnswersOut <= 0)
    ArtLog("answer " + std::to_string(nAwaitOper) + ": " +
           (nAnswerCode != 0 ? "refused, code " + std::to_string(nAnswerCode) : "the form shows " + _Describe()));
  else
    ArtLog("no answer to " + std::to_string(nAwaitOper) + "; going on");
  // With no operation awaited, OnItemOper drops an answer that arrives after the deadline, and it
  // cannot be counted for the next request.
  nAwaitOper = 0;
  nAnswersOut = 0;
}

std::string AutoArtifact::_Describe() const {
  const UIArtifact* f = mForm.Get();
  if (!f || !f->mItem) return "nothing selected";
  const Def::Item& r = f->mItem->src;
  return f->mItem->name() + " (" + StateName(*f) + ", level " + std::to_string(r.lvl()) + ", star " +
         std::to_string(r.star()) + ", field " + std::to_string(r.field()) + ")";
}

engine::Routine AutoArtifact::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoArtifact";
  const std::function<void(UILobby&)> opener = [](UILobby& hub) { hub.InvokeUIArtifact(nullptr); };
  co_await RoadOpenForm(*run, mForm, "artifact form", "the hub opens the artifact form", opener);
  if (run->GaveUp()) co_return;
  // Gives the newly opened form a frame before its entries are read.
  co_await engine::NextFrame();
  if (_Activate(*run)) co_await _Answer();
  if (run->GaveUp()) co_return;
  co_await engine::WaitForSeconds(0.5f);
  if (_Promote(*run)) co_await _Answer();
  if (run->GaveUp()) co_return;
  co_await engine::WaitForSeconds(0.5f);
  if (_Rune(*run)) co_await _Answer();
  if (run->GaveUp()) co_return;
  co_await engine::WaitForSeconds(0.5f);
  if (_LevelUp(*run)) co_await _Answer();
  if (run->GaveUp()) co_return;
  co_await engine::WaitForSeconds(0.5f);
  _OpenSkills(*run);
  if (run->GaveUp()) co_return;
  co_await engine::WaitForSeconds(0.5f);
  if (_Arm(*run)) co_await _Answer();
  if (run->GaveUp()) co_return;
  co_await engine::NextFrame();
  _Finish(*run, "done");
}

bool AutoArtifact::_Activate(RoadRun& run) {
  UIArtifact* form = mForm.Get();
  if (!form) return _Finish(run, "the artifact form is gone"), false;
  std::string states;
  int pick = -1;
  UIList* list = form->uilstArtifacts.Get();
  for (int i = 0; list && i < list->ActiveCount(); ++i) {
    UIArtifactItemButton* e = form->ArtifactEntry(i);
    if (!e) continue;
    // Selecting an entry is what makes the form's mItem describe it, so every entry is selected in
    // turn to learn its state.
    form->OnSelItem(e);
    states += " " + (e->mItemBase ? e->mItemBase->name() : std::string("?")) + ":" + StateName(*form);
    if (pick < 0 && form->mItem && form->mItem->src.field() == 0) pick = i;
  }
  ArtLog("the artifact form lists" + (states.empty() ? std::string(" nothing") : states));
  if (pick < 0) return _Finish(run, "no unlocked artifact to activate"), false;
  // The loop leaves the last entry selected, so the chosen one is selected again before the form
  // is told to activate.
  form->OnSelItem(form->ArtifactEntry(pick));
  ArtLog("request Msg.OperItems.Req 203005: activate " + _Describe());
  _Ask(UIArtifact::kEventActive);
  form->OnActiveArtifact();
  return true;
}

bool AutoArtifact::_Promote(RoadRun& run) {
  UIArtifact* form = mForm.Get();
  if (!form || !form->mItem) return _Finish(run, "no artifact to promote"), false;
  // Read before the click, because the form's eventUpStar is compared with it afterwards: from
  // star 2, a value of 3 shows that the promotion was sent directly.
  const int32_t star = form->mItem->src.star();
  _Ask(UIArtifact::kEventPromote);
  form->OnUpStarClick();
  if (form->eventUpStar == star + 1) {
    ArtLog("request Msg.OperItems.Req 203002: promote " + _Describe());
    return true;
  }
  // The other way forward is the form's message box for missing material. Confirming it sends the
  // request, so the same _Ask still covers the answer.
  UIMessageBox* box = form->mbox.Get();
  if (box && box->gameObject()->activeSelf()) {
    ArtLog("the promote material is short: box \"" + (box->txtMsg ? box->txtMsg->text() : std::string()) +
           "\" [OK]; request Msg.OperItems.Req 203002 times 1");
    form->OnConfirmEquipStrength();
    return true;
  }
  ArtLog("the artifact cannot be promoted now");
  // Nothing was sent, so the expectation set by _Ask is withdrawn. Returning false without _Finish
  // lets Play go on to the runes.
  nAwaitOper = 0;
  return false;
}

// One press of the button can send several requests, one for each cell marked as addable. They are
// counted before the press, while the cells still show that mark. With three such cells _Answer
// waits for three answers, and with none the wait is skipped.
bool AutoArtifact::_Rune(RoadRun& run) {
  UIArtifact* form = mForm.Get();
  if (!form || !form->mItem) return _Finish(run, "no artifact for the runes"), false;
  std::string runes;
  for (int32_t idx : form->lstCurItems) runes += " " + std::to_string(idx);
  ArtLog("the level asks the runes" + (runes.empty() ? std::string(" none") : runes) + "; one-key add");
  // Count the requests the one key sends through the answers that follow.
  const size_t before = form->lstCurItems.size();
  int wanted = 0;
  for (size_t k = 1; k <= before; ++k)
    if (UIArtifactItemButton* c = form->RuneCell(int(k) - 1); c && c->mRuneType == UIArtifactItemButton::RuneType_ADD)
      ++wanted;
  _Ask(UIArtifact::kEventEmbed, wanted);
  form->OneKeyAddRune();
  if (wanted == 0) {
    ArtLog("no rune in the bag fits an empty slot");
    nAwaitOper = 0;
    return false;
  }
  ArtLog("request Msg.OperItems.Req 203004 x" + std::to_string(wanted));
  return true;
}

bool AutoArtifact::_LevelUp(RoadRun& run) {
  UIArtifact* form = mForm.Get();
  if (!form || !form->mItem) return _Finish(run, "no artifact to level up"), false;
  // Not being able to level up only skips this operation; a missing form or item above ends the
  // whole step.
  if (!form->CanArtifactLevelUp()) {
    ArtLog("the artifact cannot level up: " + _Describe());
    return false;
  }
  ArtLog("request Msg.OperItems.Req 203003: level up " + _Describe());
  _Ask(UIArtifact::kEventUpgrade);
  form->OnUpgradeArtifact();
  return true;
}

void AutoArtifact::_OpenSkills(RoadRun& run) {
  UIArtifact* form = mForm.Get();
  if (form) {
    UIArtifactUpStarTip* tip = form->GoArtifactUp.Get();
    if (tip && tip->gameObject()->activeSelf()) {
      ArtLog("the level-up tip shows " + (tip->btnItemOld && tip->btnItemOld->txtName ? tip->btnItemOld->txtName->text() : "") +
             " -> " + (tip->btnItemNew && tip->btnItemNew->txtName ? tip->btnItemNew->txtName->text() : ""));
      // The level-up tip is closed through the form before the skill entry is used.
      form->OnClsseUpGradeEff();
    }
    ArtLog("the artifact skill entry opens the artifact skill form");
    form->OnSkillClick();
  }
  // The skill form is looked up among the live objects right after the click, so it has to exist
  // by then or the step is given up.
  for (UIArtifactSkill* f : engine().FindObjectsOfType<UIArtifactSkill>()) mSkills = f;
  if (!mSkills) _Finish(run, "the artifact skill form did not open");
}

// Picks the first slot that is neither filled nor locked, then the first cell holding an item with
// a nonzero id. An empty slot 0 behind a lock is passed over in favour of an open slot 1. The
// slot's add button is pressed before the panel's cells are read.
bool AutoArtifact::_Arm(RoadRun& run) {
  UIArtifactSkill* sk = mSkills.Get();
  if (!sk) return _Finish(run, "the artifact skill form is gone"), false;
  UIArtifactSkillSlot* open = nullptr;
  std::string slots;
  for (int i = 0; i < 3; ++i)
    if (UIArtifactSkillSlot* s = sk->Slot(i)) {
      const bool locked = s->picLock && s->picLock->gameObject()->activeSelf();
      slots += " " + std::to_string(s->nField) + ":" + (s->mItem ? s->mItem->name() : locked ? "locked" : "empty");
      if (!open && !s->mItem && !locked) open = s;
    }
  ArtLog("the artifact skill slots:" + slots);
  UIArtifactSkillSelect* panel = sk->plSelSkill.Get();
  if (!open || !panel) return _Finish(run, "no open artifact skill slot"), false;
  open->OnBtnAdd();
  UIArtifactSkillBtn* owned = nullptr;
  // The cell list has no count here; the loop ends at the first index for which Cell gives null.
  for (int i = 0; UIArtifactSkillBtn* c = panel->Cell(i); ++i)
    if (!owned && c->mItem && c->mItem->src.id() != 0) owned = c;
  if (!owned) return _Finish(run, "no owned artifact skill to arm"), false;
  ArtLog("request Msg.OperItems.Req 200301: arm " + owned->mItem->name() + " into field " + std::to_string(open->nField));
  _Ask(UIArtifactSkill::kEventArm);
  owned->OnClick();
  return true;
}

// The text "done" is the one value that ends the step normally; any other is passed to GiveUp as
// the reason. In both cases the skill form is hidden before the artifact form, provided the hub
// still exists.
void AutoArtifact::_Finish(RoadRun& run, const std::string& why) {
  if (why == "done") ArtLog(why);
  else run.GiveUp(why);
  UILobby* hub = Lobby::UI();
  if (hub) {
    if (UIArtifactSkill* sk = mSkills.Get()) hub->HideForm(sk);
    if (UIArtifact* f = mForm.Get()) hub->HideForm(f);
  }
}

void AutoArtifact::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  // Filters by operation code, so item operations started elsewhere with another code do not end
  // the wait.
  if (nAwaitOper == 0 || res.oper() != nAwaitOper) return;
  bAnswered = true;
  if (nAnswersOut > 0) --nAnswersOut;
  // With several answers the code of the last one stays, and that is the one _Answer reports.
  nAnswerCode = res.code();
}
