/*
 * Drives the skill form by clicking its own widgets and judges a save by the state the form ends
 * up in, not by the server's message. Play makes its saves in pairs, in then out, first for the
 * chains and then for the helper slot. _Arrange or _SaveHelper sets the form up, and _AwaitSave
 * suspends until the form shows the outcome. Failures end in _Finish, which records the reason and
 * hides the form, so Play tests GaveUp() after each wait. OnItemOper only logs and decides
 * nothing.
 */
#include "AutoSkill.h"

#include "AutoForms.h"

#include <string>
#include <vector>

#include "Def/Common.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerSkillList.h"
#include "core/LogMgr.h"
#include "features/skill/UISkill.h"
#include "features/skill/UISkillBtn.h"
#include "features/skill/UISkillChainPanel.h"
#include "features/skill/UISkillListPanel.h"
#include "features/skill/UISkillSlot.h"
#include "features/skill/UISkillSpecPanel.h"
#include "item/SkillItem.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIWaitBlock.h"

namespace {

constexpr int32_t kAutoSkillSpare = 311003;  // the dev world's spare starter skill

void AutoSkillLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoSkill: " + text); }

// Chains count from 1 and slots from 0. An empty slot prints as "-", so with three slots holding
// A, nothing and B, chain 1 reads "chain 1 [A, -, B]".
std::string AutoSkillChains(const UISkillChainPanel* ed) {
  std::string out;
  for (int32_t c : {1, 2}) {
    out += c == 1 ? "chain 1 [" : " chain 2 [";
    for (int32_t i = 0; i < UISkill::SKILL_NUM_IN_CHAIN; ++i) {
      const UISkillSlot* s = ed->SlotAt(c, i);
      out += (i ? ", " : "") + (s && s->mSkItem ? s->mSkItem->name() : std::string("-"));
    }
    out += "]";
  }
  return out;
}

UISkillSpecPanel* AutoSkillHelperPanel(UISkill* form) {
  engine::Transform* tr = form ? form->transform()->Find("SkHelper") : nullptr;
  return tr ? tr->gameObject()->GetComponent<UISkillSpecPanel>() : nullptr;
}

// What the role's own skill list holds in the helper field. The panel's mSlotSkill is the choice
// on screen, so the two differ between a click on a skill and the end of its save.
std::shared_ptr<SkillItem> AutoSkillHelperArmed() {
  MainRole* me = PlayerManager::CurMainRole();
  return me && me->mSkills ? me->mSkills->FindByField(UISkillSpecPanel::ITEM_FIELD_ABILITY_SPEC) : nullptr;
}

}  // namespace

void AutoSkill::Start() { ItemOPNotifier::Instance().AddListener(this); }

void AutoSkill::OnDestroy() { ItemOPNotifier::Instance().RemoveListener(this); }

// Looked up through the hub at each use instead of being kept, because the form or the hub can go
// away while Play is suspended; callers must handle null.
UISkill* AutoSkill::_Form() const {
  UILobby* hub = Lobby::UI();
  return hub ? dynamic_cast<UISkill*>(hub->mUISkill.Get()) : nullptr;
}

engine::Routine AutoSkill::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoSkill";
  const std::function<void(UILobby&)> opener = [](UILobby& hub) { hub.InvokeUISkill(); };
  co_await RoadOpenForm(*run, mForm, "skill form", "opens the skill form from the hub", opener);
  // The opening may have given up, or the form may be gone again by now, so both are tested before
  // the list is read. If a reason is already recorded, _Finish keeps it over the one passed here.
  UISkill* form = _Form();
  if (run->GaveUp() || !form || !form->plAllSk) {
    _Finish(*run, "the skill form did not open");
    co_return;
  }
  UIList* cells = form->plAllSk->uilstSkillBtns.Get();
  std::string names;
  for (int i = 0; cells && i < cells->ActiveCount(); ++i)
    if (auto* b = dynamic_cast<UISkillBtn*>(cells->At(i)); b && b->mItemPro)
      names += (names.empty() ? "" : ", ") + b->mItemPro->name();
  AutoSkillLog("the skill form lists " + std::to_string(cells ? cells->ActiveCount() : 0) + " skills: " + names);

  // The form goes back to its list once the server holds the saved chains; a refusal leaves the
  // editor open on what the server holds, with no wait overlay.
  const std::function<bool()> listed = [this] {
    // Fetched afresh on each poll, so a form lost during the wait reads as "not listed" instead of
    // being dereferenced.
    UISkill* f = _Form();
    return f && f->plAllSk && f->plAllSk->gameObject()->activeSelf() && !f->bEditMode;
  };
  const std::function<bool()> editing = [this] {
    UISkill* f = _Form();
    return f && f->plSkChain && f->plSkChain->gameObject()->activeSelf() && WaitBlockDown();
  };
  // The order matters: the second pass looks for the spare skill in the place where the first pass
  // saved it, and it ends with the spare out again.
  for (const bool in : {true, false}) {
    if (!_Arrange(in)) {
      _Finish(*run, in ? "no spare starter skill to arm" : "the spare skill is not in chain 2");
      co_return;
    }
    _Save();
    co_await _AwaitSave(*run, listed, editing, "the editor stayed open after the save",
                        "the save did not report back");
    if (run->GaveUp()) co_return;
    AutoSkillLog("answer Msg.Echo.Res code 2: the form reports the skill chains saved");
  }

  // The helper panel closes once the server holds the saved field; a refusal keeps it open.
  const std::function<bool()> closed = [this] {
    // A missing panel does not count as closed; otherwise losing the form would pass for a
    // successful save.
    const UISkillSpecPanel* panel = AutoSkillHelperPanel(_Form());
    return panel && !panel->gameObject()->activeSelf();
  };
  const std::function<bool()> open = [this] {
    // While bSaving is set the panel is still waiting, so an open panel means a refusal only once
    // the flag has dropped.
    const UISkillSpecPanel* panel = AutoSkillHelperPanel(_Form());
    return panel && !panel->bSaving;
  };
  for (const bool in : {true, false}) {
    if (!_SaveHelper(in)) {
      _Finish(*run, in ? "no helper skill to arm" : "the helper skill is not armed");
      co_return;
    }
    co_await _AwaitSave(*run, closed, open, "the helper save did not report back",
                        "the helper save did not report back");
    if (run->GaveUp()) co_return;
    const auto armed = AutoSkillHelperArmed();
    AutoSkillLog("answer Msg.Echo.Res code 2: the form reports the helper skill saved, field 6100 holds " +
                 (armed ? armed->name() : std::string("none")));
  }
  _Finish(*run, "done");
}

// The predicates and texts are taken by value so that they live in this coroutine's frame across
// the suspension. The run is only referenced; Play's shared_ptr keeps it alive meanwhile.
engine::Routine AutoSkill::_AwaitSave(RoadRun& run, std::function<bool()> saved, std::function<bool()> refused,
                                      std::string whyRefused, std::string whyLate) {
  bSaving = true;
  const double sent = engine().time().time;
  bool bRefused = false;
  const std::function<bool()> ended = [&] {
    // Just after the click the form can still look as it would after a refusal, so that state is
    // not consulted during the first second. Sent at 10.0, an open editor at 10.6 means keep
    // waiting, while at 11.2 it ends the wait as refused.
    bRefused = engine().time().time - sent > 1 && refused();
    return saved() || bRefused;
  };
  co_await RoadWait(run, ended);
  bSaving = false;
  // The wait can also end at its timeout, so the outcome is asked for again here. A save that
  // holds wins over bRefused, which otherwise only picks the wording.
  if (!saved()) _Finish(run, bRefused ? whyRefused : whyLate);
}

bool AutoSkill::_SaveHelper(bool bIn) {
  UISkill* form = _Form();
  engine::Transform* opener = form && form->plAllSk ? form->plAllSk->transform()->Find("Helper") : nullptr;
  UISkillSpecPanel* panel = AutoSkillHelperPanel(form);
  if (!opener || !panel) return false;
  widgets::Click(opener->gameObject());
  // Relies on the click opening the panel at once; a panel still hidden here counts as a failure,
  // not as something to wait for.
  if (!panel->gameObject()->activeInHierarchy()) return false;
  UIList* cells = panel->uilstSkillBtns.Get();
  std::string names;
  UISkillBtn* helper = nullptr;
  for (int i = 0; cells && i < cells->ActiveCount(); ++i)
    if (auto* b = dynamic_cast<UISkillBtn*>(cells->At(i)); b && b->mSkItem) {
      names += (names.empty() ? "" : ", ") + b->mSkItem->name();
      if (!helper) helper = b;
    }
  AutoSkillLog("the helper panel lists " + std::to_string(cells ? cells->ActiveCount() : 0) + " skills: " + names +
               "; its slot holds " + (panel->mSlotSkill ? panel->mSlotSkill->name() : std::string("none")));
  if (bIn) {
    // When the first listed skill already sits in the slot there is no change to save, so this
    // fails like an empty list does.
    if (!helper || panel->mSlotSkill == helper->mSkItem) return false;
    widgets::Click(helper->gameObject());
  } else {
    engine::GameObject* slot = panel->slotEquip.Get();
    if (!slot || !panel->mSlotSkill) return false;
    widgets::Click(slot);
  }
  // Read before the save is clicked, while the role's list still holds the old state. Putting a
  // skill into an empty field logs only an arm, taking it out logs only an unarm, and a swap logs
  // both.
  const auto armed = AutoSkillHelperArmed();
  if (armed) AutoSkillLog("request Msg.OperItems.Req: unarm " + armed->name());
  if (panel->mSlotSkill) AutoSkillLog("request Msg.OperItems.Req: arm " + panel->mSlotSkill->name() + " into field 6100");
  AutoSkillLog("request Msg.Echo.Req code 2 after them");
  if (engine::Transform* save = panel->transform()->Find("Save")) widgets::Click(save->gameObject());
  return true;
}

// On success the editor is left open with the change made but not saved; Play calls _Save next,
// without suspending in between.
bool AutoSkill::_Arrange(bool bIn) {
  UISkill* form = _Form();
  if (!form || !form->plAllSk || !form->plSkChain) return false;
  widgets::Click(form->plAllSk->btnEditSkAndPreview.Get());
  UISkillChainPanel* ed = form->plSkChain.Get();
  if (!ed->gameObject()->activeInHierarchy()) return false;
  AutoSkillLog("the chain editor shows " + AutoSkillChains(ed));
  // There are two chains, so a single swap from the other one reaches chain 2.
  if (ed->nCurSelectChain != 2) ed->OnSwapChain();
  if (bIn) {
    UIList* cells = ed->uilstSkillBtns.Get();
    UISkillBtn* spare = nullptr;
    for (int i = 0; cells && i < cells->ActiveCount() && !spare; ++i)
      if (auto* b = dynamic_cast<UISkillBtn*>(cells->At(i)); b && b->mSkItem && b->mSkItem->src.idx() == kAutoSkillSpare) spare = b;
    if (!spare) return false;
    // The cell is clicked first and the replace button second. The later pass expects the spare in
    // the first slot of chain 2.
    widgets::Click(spare->gameObject());
    widgets::Click(ed->btnReplace.Get());
  } else {
    UISkillSlot* slot = ed->SlotAt(2, 0);
    // The slot must hold exactly the spare skill, so a skill the role really fights with is not
    // taken out by mistake.
    if (!slot || !slot->mSkItem || slot->mSkItem->src.idx() != kAutoSkillSpare) return false;
    widgets::Click(slot->gameObject());
  }
  AutoSkillLog("arranges " + AutoSkillChains(ed) + (ed->txtCD1 ? ", cool-downs " + ed->txtCD1->text() : std::string()) +
               (ed->txtCD2 ? " and " + ed->txtCD2->text() : std::string()));
  return true;
}

// Must directly follow an _Arrange that returned true: the form and its chain panel are used here
// without a null test.
void AutoSkill::_Save() {
  UISkillChainPanel* ed = _Form()->plSkChain.Get();
  std::vector<UISkillChainPanel::SkillPtr> unarms;
  std::vector<UISkillChainPanel::SkillArmOP> arms;
  // The operations are collected only to be logged ahead of the request; the save itself is the
  // button click at the end.
  ed->_CollectSaveOps(unarms, arms);
  for (const auto& sk : unarms) AutoSkillLog("request Msg.OperItems.Req: unarm " + sk->name());
  for (const auto& op : arms)
    AutoSkillLog("request Msg.OperItems.Req: arm " + op.skit->name() + " into field " + std::to_string(op.field));
  AutoSkillLog("request Msg.Echo.Req code 2 after them");
  widgets::Click(ed->btnSave.Get());
}

void AutoSkill::_Finish(RoadRun& run, const std::string& why) {
  // The step's reason is logged with the closing, once.
  if (why != "done" && run.sGaveUp.empty()) run.sGaveUp = why;
  // "done" is the one text that leaves sGaveUp untouched, and an earlier reason is not
  // overwritten. The log line, however, shows the text passed in, which may differ from the
  // recorded reason.
  AutoSkillLog("closes the skill form: " + why);
  UISkill* form = _Form();
  if (form && form->gameObject()->activeInHierarchy())
    if (UILobby* hub = Lobby::UI()) hub->HideForm(form);
}

void AutoSkill::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  if (!bSaving) return;
  // Other item operations can be answered during a save too; only arming and unarming belong to
  // it. The code is logged whatever its value, so refusals show up as well.
  if (res.oper() != Def::EVENT_ITEM_ARM && res.oper() != Def::EVENT_ITEM_UNARM) return;
  std::string items;
  for (const Def::Item& it : res.item())
    items += (items.empty() ? "" : ", ") + std::to_string(it.idx()) + " in field " + std::to_string(it.field());
  AutoSkillLog("answer Msg.OperItems.Res oper " + std::to_string(res.oper()) + " code " + std::to_string(res.code()) +
               ": " + (items.empty() ? std::string("no items") : items));
}
