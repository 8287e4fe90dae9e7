/*
 * Keeps the player's choice in mSlotSkill apart from the skill the role really has in the field,
 * which _CurSkill reads, and sends only the difference on a save. Clicks change the choice, the
 * slot and the list marks locally; RefreshAll throws the choice away and starts again from the
 * field. OnSaveSkill sends the change and starts a coroutine that waits for the echo, then
 * compares the field with the choice to decide between closing and reporting. The list also serves
 * as the position provider for the slot's icon flights.
 */
#include "features/skill/UISkillSpecPanel.h"

#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerSkillList.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "features/skill/SkillViewParts.h"
#include "item/SkillItem.h"
#include "net/NetworkManager.h"
#include "net/ServerEchoFlag.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/HUDInfo.h"
#include "ui/UIWaitBlock.h"

namespace {
// Borrowed from the role's owning pointer, so callers fetch it anew each time and must expect null
// when there is no main role.
PlayerSkillList* SlotPanelRoleSkills() {
  MainRole* me = PlayerManager::CurMainRole();
  return me ? me->mSkills.get() : nullptr;
}

void SendSlotArm(int32_t oper, int64_t id, int32_t field) {
  Msg::OperItems::Req req;
  req.set_oper(oper);
  req.set_id(id);
  req.set_field(field);
  req.set_num(1);
  // Logged before the connection is looked up, so this line alone does not prove that the request
  // went out.
  LogMgr::Log(LogMgr::LOG_UI, "skill: request oper " + std::to_string(oper) + " for item " + std::to_string(id) +
                                  " field " + std::to_string(field));
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperItems.Req", req);
}
}  // namespace

UISkillSlotPanelBase::SkillPtr UISkillSlotPanelBase::_CurSkill() const {
  const PlayerSkillList* skills = SlotPanelRoleSkills();
  return skills ? skills->FindByField(SlotField()) : nullptr;
}

// The order matters: the status marks compare the cells filled first with the mSlotSkill set
// second. Any unsaved choice is replaced by the field's skill.
void UISkillSlotPanelBase::RefreshAll() {
  _RefillSkillList();
  _ReshowCurSkill();
  _RefreshSkillListStatus();
  if (widgets::ScrollView* sv = svSkillScroll.Get()) sv->ResetPosition();
}

void UISkillSlotPanelBase::_RefillSkillList() {
  const PlayerSkillList* skills = SlotPanelRoleSkills();
  UIList* lst = uilstSkillBtns.Get();
  // With one of these missing the list keeps what it showed before.
  if (!skills || !mOwner || !fnCatalogue || !lst) return;
  std::vector<SkillPtr> owned;
  // Keeps the catalogue's order and drops empty rows, skills the role lacks and skills still at
  // level 0.
  for (const ProRow& row : fnCatalogue(mOwner.Get(), IsUltra()))
    if (SkillPtr sk = row ? skills->FindByIndex(row->idx()) : nullptr; sk && sk->src.lvl() > 0) owned.push_back(sk);
  lst->Duplicate(static_cast<int>(owned.size()));
  for (size_t i = 0; i < owned.size(); ++i)
    if (UIListItem* cell = lst->GetByIndex(static_cast<int>(i))) {
      SkillBtnSeam::ShowSkill(cell->gameObject(), owned[i]);
      // The choice is marked through the equip status, so the selection mark stays off.
      if (SkillBtnSeam::fnSetSelected) SkillBtnSeam::fnSetSelected(cell->gameObject(), false);
    }
  if (UIWidgetRepositioner* g = grSkillBtns.Get()) g->Reposition();
}

void UISkillSlotPanelBase::_ReshowCurSkill() {
  if (!SlotPanelRoleSkills() || !mOwner || !slotEquip) return;
  mSlotSkill = _CurSkill();
  if (SkillBtnSeam::fnSlotShow) SkillBtnSeam::fnSlotShow(slotEquip.Get(), mSlotSkill);
  // Lets the slot ask this panel, through GetItemIconPosGlobal, where an icon's flight starts or
  // ends.
  if (SkillBtnSeam::fnSlotSetProvider) SkillBtnSeam::fnSlotSetProvider(slotEquip.Get(), this);
}

void UISkillSlotPanelBase::_RefreshSkillListStatus() {
  UIList* lst = uilstSkillBtns.Get();
  if (!lst || !SkillBtnSeam::fnShowEquipStatus) return;
  for (int i = 0; i < lst->ActiveCount(); ++i)
    if (UIListItem* cell = lst->GetByIndex(i)) {
      // Each cell is cleared first, so the mark of an earlier choice goes away. The match below is
      // by pointer: the cell must hold the very object in mSlotSkill.
      SkillBtnSeam::fnShowEquipStatus(cell->gameObject(), 0);
      const SkillPtr sk = SkillBtnSeam::fnCellSkill ? SkillBtnSeam::fnCellSkill(cell->gameObject()) : nullptr;
      if (sk && sk == mSlotSkill) SkillBtnSeam::fnShowEquipStatus(cell->gameObject(), 3);
    }
}

// With bFly false only the stored choice changes and the slot's view stays as it is.
void UISkillSlotPanelBase::_SetSlot(const SkillPtr& sk, bool bFly) {
  mSlotSkill = sk;
  engine::GameObject* slot = slotEquip.Get();
  if (!slot || !bFly) return;
  if (sk && SkillBtnSeam::fnSlotInsert) SkillBtnSeam::fnSlotInsert(slot, sk);
  if (!sk && SkillBtnSeam::fnSlotRemove) SkillBtnSeam::fnSlotRemove(slot);
}

void UISkillSlotPanelBase::OnSelectSkillBtn(engine::GameObject* btn) {
  const SkillPtr sk = btn && SkillBtnSeam::fnCellSkill ? SkillBtnSeam::fnCellSkill(btn) : nullptr;
  if (!sk) return;
  // Works as a toggle: clicking the chosen skill empties the slot, clicking another one replaces
  // it.
  _SetSlot(sk == mSlotSkill ? nullptr : sk, true);
  _RefreshSkillListStatus();
}

void UISkillSlotPanelBase::OnSelectSkillSlot(engine::GameObject* /*slot*/) {
  if (!mSlotSkill) return;
  _SetSlot(nullptr, true);
  _RefreshSkillListStatus();
}

// Sends nothing; an unsaved choice lasts only until the next RefreshAll.
void UISkillSlotPanelBase::OnBack() {
  if (fnSwitchToAllSkillTab) fnSwitchToAllSkillTab(mOwner.Get());
  _Close();
}

// The form holds no reference to its slot panels, so going back to its list cannot hide them.
void UISkillSlotPanelBase::_Close() {
  if (gameObject()) gameObject()->SetActive(false);
}

bool UISkillSlotPanelBase::_SaveSkill() {
  if (!PlayerManager::CurMainRole() || !mOwner) return false;
  const SkillPtr cur = _CurSkill();
  if (cur == mSlotSkill) return false;
  // The old skill leaves before the new one enters. If field 6100 holds id 11 and the choice is id
  // 12, this sends an unarm of 11 with field 0, then an arm of 12 into 6100. An emptied slot sends
  // the unarm alone, an empty field the arm alone.
  if (cur) SendSlotArm(EVENT_ITEM_UNARM, cur->src.id(), 0);
  if (mSlotSkill) SendSlotArm(EVENT_ITEM_ARM, mSlotSkill->src.id(), SlotField());
  return true;
}

void UISkillSlotPanelBase::OnSaveSkill() {
  if (bSaving) return;
  // The result is not used: an unchanged choice also goes through the echo wait, finds the field
  // as wanted and closes the panel.
  _SaveSkill();
  StartCoroutine(crWaitForServerSync());
}

engine::Routine UISkillSlotPanelBase::crWaitForServerSync() {
  bSaving = true;
  // Remembered before the wait, so a later change of mSlotSkill cannot alter what the answer is
  // checked against.
  const SkillPtr wanted = mSlotSkill;
  const int64_t wantedId = wanted ? wanted->src.id() : 0;
  ServerEchoFlag& echo = ServerEchoFlag::Instance();
  // Asked after the arm and unarm requests have been passed on; the check after the wait relies on
  // that order.
  echo.RequestEcho(ServerEchoFlag::SKILL_CHAIN_ARRANGE);
  UIWaitBlock::ShowUI(GameLang::GetText(IsUltra() ? 1001 : 997));
  float waited = 0;
  // The flag stays true while the echo is outstanding. The time is summed from nominal poll steps,
  // about 50 of 0.1 s, not measured.
  while (echo.GetFlag(ServerEchoFlag::SKILL_CHAIN_ARRANGE, false) && waited < kEchoTimeout) {
    co_await engine::WaitForSeconds(kEchoPoll);
    waited += kEchoPoll;
  }
  // The block and bSaving are released before the result is examined, so each of the exits below
  // leaves the panel ready for another save.
  UIWaitBlock::HideUI();
  bSaving = false;
  if (echo.GetFlag(ServerEchoFlag::SKILL_CHAIN_ARRANGE, false)) {
    // The echo may still come; the choice stays for another try.
    echo.SetFlag(ServerEchoFlag::SKILL_CHAIN_ARRANGE, false);
    LogMgr::LogWarning(LogMgr::LOG_UI, "skill: no echo for the slot save within the wait");
    HUDInfo::ShowErrorMsg(GameLang::GetText(kTextEchoTimeout));
    co_return;
  }
  // Answers come before the echo: the field now shows what the server applied.
  const SkillPtr now = _CurSkill();
  // Compared by id, with 0 for an empty field, so a different object with the same id still counts
  // as saved. After a save that empties the slot, a field still holding id 11 gives 11 against 0
  // and is reported as refused.
  if ((now ? now->src.id() : 0) != wantedId) {
    LogMgr::LogWarning(LogMgr::LOG_UI, "skill: the slot save was refused, the field keeps its skill");
    HUDInfo::ShowErrorMsg(GameLang::GetText(kTextSaveRefused));
    RefreshAll();
    co_return;
  }
  LogMgr::Log(LogMgr::LOG_UI, std::string("skill: ") + (IsUltra() ? "ultra" : "helper") + " skill saved");
  if (fnSaveDone) fnSaveDone(mOwner.Get(), IsUltra());
  _Close();
}

engine::Vector3 UISkillSlotPanelBase::GetItemIconPosGlobal(int64_t id) {
  UIList* lst = uilstSkillBtns.Get();
  if (!lst || !SkillBtnSeam::fnCellSkill) return engine::Vector3::Zero();
  for (int i = 0; i < lst->ActiveCount(); ++i)
    if (UIListItem* cell = lst->GetByIndex(i))
      if (const SkillPtr sk = SkillBtnSeam::fnCellSkill(cell->gameObject()); sk && sk->src.id() == id)
        return cell->transform()->position();
  // Zero stands for "not found" as well; callers cannot tell it from a cell at the origin.
  return engine::Vector3::Zero();
}

void UISkillSlotPanelOpener::Open() {
  UISkillSlotPanelBase* panel = plPanel.Get();
  if (!panel) return;
  panel->gameObject()->SetActive(true);
  // Refilled on each opening, so a choice left unsaved last time does not reappear.
  panel->RefreshAll();
}

bool UISkillSlotPanelOpener::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "Open") return false;
  Open();
  return true;
}

bool UISkillSlotPanelBase::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // The sender arrives as a component and the handlers take its object. Without a component go is
  // null: OnSelectSkillBtn ignores that, while OnSelectSkillSlot does not look at its argument.
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  engine::GameObject* go = c ? c->gameObject() : nullptr;
  if (name == "OnSelectSkillBtn") OnSelectSkillBtn(go);
  else if (name == "OnSelectSkillSlot") OnSelectSkillSlot(go);
  else if (name == "OnBack") OnBack();
  else if (name == "OnSaveSkill") OnSaveSkill();
  else return false;
  return true;
}
