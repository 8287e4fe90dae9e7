/*
 * Runs the editing cycle of the artifact skill slots. A slot click reaches
 * UIArtifactSkill::OnBtnSkill, which remembers the slot in mCurSkBtn and fills the selection
 * panel; a picked cell comes back through cbSelSkill and becomes a server request. Nothing is
 * fitted locally: the slots are redrawn from the role's skill list when the skill notifier reports
 * a change. mCurSkBtn links these steps, so it must be set before the panel can answer and be read
 * before it is reset.
 */
#include "features/equip/UIArtifactSkill.h"

#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "net/NetworkManager.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Tween.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIWaitBlock.h"

namespace {

// Does nothing without a network manager. A field of 0 is left unset in the request, which is how
// the unarm call goes out with the skill id alone.
void SendOper(int32_t oper, int64_t id, int32_t field) {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::OperItems::Req req;
  req.set_oper(oper);
  req.set_id(id);
  if (field != 0) req.set_field(field);
  LogMgr::Log(LogMgr::LOG_UI, "UIArtifactSkill: request " + std::to_string(oper) + " skill " + std::to_string(id) +
                                  " field " + std::to_string(field));
  net->SendPack("Msg.OperItems.Req", req);
}

}  // namespace

// ---------------------------------------------------------------- slot

void UIArtifactSkillSlot::RegisterFields(engine::ComponentTypeBuilder<UIArtifactSkillSlot>& b) {
  b.Field("mParent", &UIArtifactSkillSlot::mParent)
      .Field("btnSkit", &UIArtifactSkillSlot::btnSkit)
      .Field("goAddNew", &UIArtifactSkillSlot::goAddNew)
      .Field("btnChange", &UIArtifactSkillSlot::btnChange)
      .Field("picLock", &UIArtifactSkillSlot::picLock)
      .Field("txtOpenLvl", &UIArtifactSkillSlot::txtOpenLvl)
      .Field("goActive", &UIArtifactSkillSlot::goActive)
      .Field("effEquiping", &UIArtifactSkillSlot::effEquiping);
}

// Puts the slot in one of three looks: filled (change button), locked (lock and needed level) or
// open (add button). nField and mItem are stored first because OnSelectSkillFromList later builds
// its request from them.
void UIArtifactSkillSlot::ShowSkill(int32_t field, const std::shared_ptr<SkillItem>& skill) {
  nField = field;
  mItem = skill;
  if (UIItemButton* b = btnSkit.Get()) {
    if (skill) b->ShowItemContent(skill);
    else b->ShowNullItem();
  }
  if (skill) {
    FormKit::Show(goAddNew, false);
    FormKit::Show(btnChange, true);
    FormKit::Show(picLock, false);
    // A fitted skill wins over the level limit, so a filled slot is never drawn as locked.
    return;
  }
  MainRole* me = PlayerManager::CurMainRole();
  const int32_t limit = ItemFieldLimitConf::Instance().Find(field);
  // The limit itself is enough: with a limit of 40, level 39 is locked and level 40 is open.
  // Without a role the slot is drawn as open.
  if (me && me->mRoleInfo.lvl() < limit) {
    FormKit::Show(picLock, true);
    if (widgets::Label* l = txtOpenLvl.Get())
      l->SetText(TextFormat::FormatData(GameLang::GetText(UIArtifactSkill::kTextOpenLevel), limit));
    FormKit::Show(goAddNew, false);
    FormKit::Show(btnChange, false);
  } else {
    FormKit::Show(goAddNew, true);
    FormKit::Show(btnChange, false);
    FormKit::Show(picLock, false);
    if (widgets::Label* l = txtOpenLvl.Get()) l->SetText("");
  }
}

// Adding and changing take the same path; the form tells the slots apart by the pointer passed
// here. A slot whose mParent is not set ignores the click.
void UIArtifactSkillSlot::OnBtnAdd() {
  if (UIArtifactSkill* p = mParent.Get()) p->OnBtnSkill(this);
}
void UIArtifactSkillSlot::OnBtnChange() {
  if (UIArtifactSkill* p = mParent.Get()) p->OnBtnSkill(this);
}

bool UIArtifactSkillSlot::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnBtnAdd") OnBtnAdd();
  else if (name == "OnBtnChange") OnBtnChange();
  else return false;
  return true;
}

// ---------------------------------------------------------------- skill cell

void UIArtifactSkillBtn::RegisterFields(engine::ComponentTypeBuilder<UIArtifactSkillBtn>& b) {
  b.Field("btnItem", &UIArtifactSkillBtn::btnItem)
      .Field("goEvent", &UIArtifactSkillBtn::goEvent)
      .Field("sEvent", &UIArtifactSkillBtn::sEvent)
      .Field("goLock", &UIArtifactSkillBtn::goLock);
}

// Keeps the skill for the click handler as well as drawing it; null empties the cell.
void UIArtifactSkillBtn::ShowSkill(const std::shared_ptr<SkillItem>& skill) {
  mItem = skill;
  if (UIItemButton* b = btnItem.Get()) {
    if (skill) b->ShowItemContent(skill);
    else b->ShowNullItem();
  }
}

// Greys the name and hides the level of a locked skill. Both are set back for an unlocked one,
// since a cell can be filled again with another skill.
void UIArtifactSkillBtn::ShowLock(bool locked) {
  FormKit::Show(goLock, locked);
  UIItemButton* b = btnItem.Get();
  if (!b) return;
  FormKit::Show(b->txtLv, !locked);
  if (widgets::Label* name = b->txtNameNum.Get())
    name->SetColor(locked ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color{1, 1, 1, 1});
}

// The pointer is cast to engine::Component* because the panel's ReceiveMessage reads the argument
// as that type. Without a target or an event name the click is dropped.
void UIArtifactSkillBtn::OnClick() {
  if (engine::GameObject* target = goEvent.Get(); target && !sEvent.empty())
    widgets::SendMessage(target, sEvent, static_cast<engine::Component*>(this));
}

bool UIArtifactSkillBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != widgets::kOnClick && name != "OnClick") return false;
  OnClick();
  return true;
}

// ---------------------------------------------------------------- selection panel

void UIArtifactSkillSelect::RegisterFields(engine::ComponentTypeBuilder<UIArtifactSkillSelect>& b) {
  b.Field("uilstSkills", &UIArtifactSkillSelect::uilstSkills).Field("grSkills", &UIArtifactSkillSelect::grSkills);
}

// Bounded by ActiveCount, so an index outside the cells in use gives null instead of a stale cell;
// a cell of another class gives null too.
UIArtifactSkillBtn* UIArtifactSkillSelect::Cell(int i) const {
  UIList* list = uilstSkills.Get();
  UIListItem* c = list && i >= 0 && i < list->ActiveCount() ? list->At(i) : nullptr;
  return c ? dynamic_cast<UIArtifactSkillBtn*>(c) : nullptr;
}

// Fills one cell per skill idx. A skill found in the role's mSkills is shown as owned; for the
// others a temporary item at count 1 supplies the content and the cell is locked. With no role the
// whole list appears locked.
void UIArtifactSkillSelect::ShowSkills(const std::vector<int32_t>& list) {
  UIList* cells = uilstSkills.Get();
  if (!cells) return;
  cells->Duplicate(static_cast<int>(list.size()));
  MainRole* me = PlayerManager::CurMainRole();
  for (size_t i = 0; i < list.size(); ++i) {
    UIArtifactSkillBtn* cell = Cell(static_cast<int>(i));
    if (!cell) continue;
    std::shared_ptr<SkillItem> sk = me && me->mSkills ? me->mSkills->FindByIndex(list[i]) : nullptr;
    const bool locked = !sk;
    if (!sk) sk = std::dynamic_pointer_cast<SkillItem>(Item::CreateTempItem(list[i], 1));
    cell->mItem = sk;
    cell->ShowSkill(sk);
    cell->ShowLock(locked);
    // Points the cell's click back at this panel, where ReceiveMessage turns "OnSelSkill" into a
    // call of OnSelSkill with the clicked cell.
    cell->goEvent = engine::Handle<engine::GameObject>(gameObject());
    cell->sEvent = "OnSelSkill";
  }
  if (UIGrid* g = grSkills.Get()) g->Reposition();
}

// Remembers the cell first, because the form later takes it from mLastSelect as the start of the
// icon flight. The panel closes whatever was picked, even a skill that is not owned.
void UIArtifactSkillSelect::OnSelSkill(UIArtifactSkillBtn* cell) {
  mLastSelect = engine::Handle<UIArtifactSkillBtn>(cell);
  gameObject()->SetActive(false);
  if (!cbSelSkill || !cell) return;
  // An item id of 0 counts as not owned: the player gets a message and the form is not called, so
  // no request is sent.
  if (cell->mItem && cell->mItem->src.id() != 0) cbSelSkill(cell->mItem);
  else HUDInfo::ShowErrorMsg(GameLang::GetText(UIArtifactSkill::kTextNotOwned), ClientSettings::clErrorMsg);
}

void UIArtifactSkillSelect::OnClose() { gameObject()->SetActive(false); }

bool UIArtifactSkillSelect::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  engine::Component* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (name == "OnSelSkill") OnSelSkill(c ? dynamic_cast<UIArtifactSkillBtn*>(c) : nullptr);
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}

// ---------------------------------------------------------------- form

void UIArtifactSkill::RegisterFields(engine::ComponentTypeBuilder<UIArtifactSkill>& b) {
  b.Field("uilstSkill", &UIArtifactSkill::uilstSkill)
      .Field("grSkill", &UIArtifactSkill::grSkill)
      .Field("plSelSkill", &UIArtifactSkill::plSelSkill)
      .Field("antPanel", &UIArtifactSkill::antPanel)
      .Field("btnClose", &UIArtifactSkill::btnClose);
}

// Joins the notifiers only when mShown is empty, so a second show without a hide does not
// subscribe twice. The form starts with no slot being edited and no focus.
void UIArtifactSkill::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  if (mShown.Empty()) {
    mShown.JoinInstance<ItemOPNotifier>(this);
    mShown.JoinInstance<PlayerSkillNotifier>(this);
  }
  _RefreshSkills();
  _Play("Idle");
  mCurSkBtn.Reset();
  _SetFocusOnSlot(nullptr);
}

// Leaving the notifiers here stops skill changes from redrawing and animating a hidden form.
void UIArtifactSkill::_OnHide() {
  UIForm::_OnHide();
  mShown.LeaveAll();
  mCurSkBtn.Reset();
}

void UIArtifactSkill::OnClose() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

// The state is recorded even without an animator, so PanelState stays correct in that case.
void UIArtifactSkill::_Play(std::string_view state) {
  sPanelState = std::string(state);
  if (widgets::Animator* a = antPanel.Get()) a->Play(state, 0, 0);
}

UIArtifactSkillSlot* UIArtifactSkill::Slot(int i) const {
  UIList* list = uilstSkill.Get();
  UIListItem* c = list && i >= 0 && i < list->ActiveCount() ? list->At(i) : nullptr;
  return c ? dynamic_cast<UIArtifactSkillSlot*>(c) : nullptr;
}

// Rebuilds the slots from the role's skills, matching each skill's field against arFields; field
// 7402 therefore lands in slot 1. If two skills share a field, the later one is shown, and a field
// without a match gives an empty slot.
void UIArtifactSkill::_RefreshSkills() {
  MainRole* me = PlayerManager::CurMainRole();
  UIList* list = uilstSkill.Get();
  if (!me || !list) return;
  list->Duplicate(static_cast<int>(arFields.size()));
  if (UIGrid* g = grSkill.Get()) g->Reposition();
  for (size_t i = 0; i < arFields.size(); ++i) {
    std::shared_ptr<SkillItem> sk;
    if (me->mSkills)
      for (const auto& s : me->mSkills->GetUltraSkills(false))
        if (s && s->src.field() == arFields[i]) sk = s;
    if (UIArtifactSkillSlot* slot = Slot(static_cast<int>(i))) slot->ShowSkill(arFields[i], sk);
  }
}

// Exactly the given slot is highlighted; null matches none and clears the highlight everywhere.
void UIArtifactSkill::_SetFocusOnSlot(UIArtifactSkillSlot* slot) {
  UIList* list = uilstSkill.Get();
  for (int i = 0; list && i < list->ActiveCount(); ++i)
    if (UIArtifactSkillSlot* s = Slot(i)) FormKit::Show(s->goActive.Get(), s == slot);
}

// The first slot plays "Open"; moving to another slot refills the panel and plays "React".
// Clicking the same slot again only shows the panel once more, with its content and callback kept.
void UIArtifactSkill::OnBtnSkill(UIArtifactSkillSlot* slot) {
  if (!PlayerManager::CurMainRole() || !slot) return;
  std::string_view state = "React";
  if (mCurSkBtn.Get() != slot) {
    // Must be read before mCurSkBtn is overwritten, or the panel would never get its "Open"
    // animation.
    const bool first = mCurSkBtn.Get() == nullptr;
    _SetFocusOnSlot(slot);
    mCurSkBtn = engine::Handle<UIArtifactSkillSlot>(slot);
    if (UIArtifactSkillSelect* panel = plSelSkill.Get()) {
      panel->gameObject()->SetActive(true);
      panel->ShowSkills(PlayerItemUtils::GetAllArtifactSkillIdx());
      // The callback holds a handle, not the raw pointer, so a pick made after the form is gone
      // does nothing.
      engine::Handle<UIArtifactSkill> self(this);
      panel->cbSelSkill = [self](const std::shared_ptr<SkillItem>& sk) {
        if (UIArtifactSkill* f = self.Get()) f->OnSelectSkillFromList(sk);
      };
    }
    state = first ? "Open" : "React";
  } else if (UIArtifactSkillSelect* panel = plSelSkill.Get()) {
    panel->gameObject()->SetActive(true);
  }
  _Play(state);
}

// Works on the slot in mCurSkBtn and does nothing without one. A skill is armed into the slot's
// field; a null skill unarms what the slot holds, and an empty slot then sends nothing.
void UIArtifactSkill::OnSelectSkillFromList(const std::shared_ptr<SkillItem>& skill) {
  UIArtifactSkillSlot* slot = mCurSkBtn.Get();
  if (!slot) return;
  if (skill) {
    SendOper(kEventArm, skill->src.id(), slot->nField);
    UIWaitBlock::ShowUI(GameLang::GetText(kTextArming));
  } else if (slot->mItem) {
    SendOper(kEventUnarm, slot->mItem->src.id(), 0);
    UIWaitBlock::ShowUI(GameLang::GetText(kTextUnarming));
  }
}

// Answers to operations other than arming are ignored. An arm answer ends the editing but does not
// redraw the slots; that is left to the skill notifications.
void UIArtifactSkill::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  if (res.oper() != kEventArm) return;
  LogMgr::Log(LogMgr::LOG_UI, "UIArtifactSkill: answer 200301 applied");
  mCurSkBtn.Reset();
  _SetFocusOnSlot(nullptr);
  _Play("Close");
}

// The order matters: the slots are redrawn first so that the flying icon already shows the new
// skill, and mCurSkBtn is handed to the coroutine before it is reset.
void UIArtifactSkill::_AfterSkillChange() {
  _RefreshSkills();
  engine::Handle<UIArtifactSkillBtn> cell;
  if (UIArtifactSkillSelect* panel = plSelSkill.Get()) cell = panel->mLastSelect;
  StartCoroutine(crAnimateSkIcon(mCurSkBtn, cell));
  mCurSkBtn.Reset();
  _SetFocusOnSlot(nullptr);
  _Play("Close");
}

void UIArtifactSkill::OnSkillAdd(const std::shared_ptr<SkillItem>&) { _AfterSkillChange(); }
void UIArtifactSkill::OnSkillUpdate(const std::shared_ptr<SkillItem>&, const std::shared_ptr<SkillItem>&) {
  _AfterSkillChange();
}

// Moves the slot's icon onto the picked cell and tweens it to {0, 0, 0}, then plays the effect and
// sound once it has landed. With no slot, cell or icon it ends at once, for instance when a skill
// changes while no slot is being edited.
engine::Routine UIArtifactSkill::crAnimateSkIcon(engine::Handle<UIArtifactSkillSlot> slot,
                                                engine::Handle<UIArtifactSkillBtn> cell) {
  UIArtifactSkillSlot* s = slot.Get();
  UIArtifactSkillBtn* c = cell.Get();
  UIItemButton* btn = s ? s->btnSkit.Get() : nullptr;
  widgets::Sprite* icon = btn ? btn->picIcon.Get() : nullptr;
  if (!s || !c || !icon) co_return;
  icon->transform()->SetPosition(c->transform()->position());
  widgets::PositionTween::Begin(icon->gameObject(), 0.25f, {0, 0, 0});
  // The wait equals the tween's 0.25 seconds; a change to one needs the same change to the other.
  co_await engine::WaitForSeconds(0.25f);
  // The slot may have been destroyed during the wait, so the handle is resolved again instead of
  // reusing the old pointer.
  s = slot.Get();
  if (!s) co_return;
  if (UIEffectObjSpawn* eff = s->effEquiping.Get()) eff->PlayEffect();
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur())
    audio->PlaySound("ui/PickUpRing", 1, 1, PubAudioPlayer::ePubAudioType::ui1);
}

bool UIArtifactSkill::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnClose") return false;
  OnClose();
  return true;
}
