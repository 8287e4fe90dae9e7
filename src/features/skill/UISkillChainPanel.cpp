/*
 * Runs an editor whose working copy of the two chains is the set of skills held by the slot
 * widgets; the role's PlayerSkillList is read for refills and comparisons. Messages enter through
 * ReceiveMessage, change a slot or the current chain, and then the cell marks, cooldowns and
 * detail panel are worked out again from the slots. A save compares slots with the role, sends the
 * operations and starts a coroutine that waits for the echo and compares once more. StartShow has
 * to come first: it sizes the slot lists, and RefreshAll then gives the slots their fields and
 * skills.
 */
#include "features/skill/UISkillChainPanel.h"

#include <string>

#include "Cfg/AbilityChainCD.pb.h"
#include "Cfg/AbilityAttr.pb.h"
#include "Def/Common.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/skill/SkillConfMgr.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/skill/UISkill.h"
#include "features/skill/UISkillBtn.h"
#include "features/skill/UISkillSlot.h"
#include "item/ItemProMgr.h"
#include "lobby/Lobby.h"
#include "net/NetworkManager.h"
#include "net/ServerEchoFlag.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/HUDInfo.h"
#include "ui/UIList.h"
#include "ui/UIMessageBox.h"
#include "ui/UIPressWidgets.h"
#include "ui/UISwitchWidgets.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIWaitBlock.h"

namespace {

constexpr int32_t kChainEditRefusedText = 37101;
constexpr int32_t kChainEditNoEchoText = 37102;
constexpr float kChainEditEchoPoll = 0.1f;

// Gives null for a null list and for a cell of another type, so callers have one pointer to test.
UISkillBtnForEdit* ChainEditCell(UIList* l, int i) { return l ? dynamic_cast<UISkillBtnForEdit*>(l->At(i)) : nullptr; }

// Null while there is no main role; the refills then leave the widgets as they are, and the
// comparison reports no change.
PlayerSkillList* ChainEditSkills() {
  MainRole* me = PlayerManager::CurMainRole();
  return me ? me->mSkills.get() : nullptr;
}

// The id is the owned item's id, not its idx. An unarm passes field 0, since it names no slot.
void ChainEditSendOper(int32_t oper, int64_t id, int32_t field) {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::OperItems::Req req;
  req.set_oper(oper);
  req.set_id(id);
  req.set_num(1);
  req.set_field(field);
  net->SendPack("Msg.OperItems.Req", req);
}

// Slot i of a chain has the field begin + i, so slot 1 of chain 2 is 6321 + 1 = 6322. A chain
// number other than 2 falls to chain 1.
int32_t ChainEditBegin(int32_t nChain) {
  return nChain == 2 ? UISkillChainPanel::ITEM_FIELD_ABILITY_C2_BEGIN : UISkillChainPanel::ITEM_FIELD_ABILITY_C1_BEGIN;
}

}  // namespace

int UISkillChainPanel::eFilter() const {
  return static_cast<int>(UISkill::FilterOfTabs(tggSkType.Get(), tgSkTypeCombo.Get(), tgSkTypeCombo1.Get(),
                                                tgSkTypeCombo2.Get(), tgSkTypeCombo3.Get()));
}

UIList* UISkillChainPanel::_ChainList(int32_t nChain) const {
  return nChain == 2 ? uilstSkillChain2.Get() : uilstSkillChain1.Get();
}

UISkillSlot* UISkillChainPanel::SlotAt(int32_t nChain, int32_t i) const {
  UIList* l = _ChainList(nChain);
  return l ? dynamic_cast<UISkillSlot*>(l->At(i)) : nullptr;
}

void UISkillChainPanel::StartShow() {
  if (widgets::ScrollView* sv = svSkillScroll.Get()) sv->ResetPosition();
  // The slots have to exist before RefreshAll, which looks them up through SlotAt and skips
  // missing ones.
  for (int32_t c : {1, 2})
    if (UIList* l = _ChainList(c)) l->Duplicate(UISkill::SKILL_NUM_IN_CHAIN);
  for (UIGrid* g : {grSkillChain1.Get(), grSkillChain2.Get()})
    if (g) g->Reposition();
  // Set together with both swap panels, so that the chain on view and the chain that edits go to
  // agree. SwapToState takes the same 1 or 2.
  nCurSelectChain = 1;
  for (UISwapPl* s : {swpChains.Get(), swpChainBtn.Get()})
    if (s) s->SwapToState(1);
  if (engine::GameObject* w = antCantEquipWarning.Get()) w->SetActive(false);
  RefreshAll();
  // Comes last because ShowSkillInfo searches the slots by the skills and fields that RefreshAll
  // has just put there.
  _SelectFirstCell();
}

void UISkillChainPanel::_SelectFirstCell() {
  UIList* l = uilstSkillBtns.Get();
  UISkillBtnForEdit* first = ChainEditCell(l, 0);
  engine::GameObject* sel = goSelSk.Get();
  if (!first) {
    if (sel) sel->SetActive(false);
    return;
  }
  ShowSkillInfo(first->mSkItem);
  if (sel) {
    sel->SetActive(true);
    sel->transform()->SetPosition(first->transform()->position());
  }
}

// The order matters: cell marks need both cells and slots, and cooldowns need the slots, so the
// two fills run before the two status passes. The slots are refilled from the role, so unsaved
// edits are lost here.
void UISkillChainPanel::RefreshAll() {
  _RefillSkillList();
  _RefreshSkillChainUI();
  _RefreshSkillListStatus();
  _RefreshSkillChainStatus();
}

// Walks the filter's rows and keeps those the role owns, so the cells follow the filter's order:
// five rows with three owned give three cells. The slots are not touched, which lets the player
// change tabs in the middle of an edit.
void UISkillChainPanel::_RefillSkillList() {
  PlayerSkillList* skills = ChainEditSkills();
  UISkill* owner = mOwner.Get();
  UIList* l = uilstSkillBtns.Get();
  if (!skills || !owner || !l) return;
  std::vector<SkillPtr> owned;
  for (const auto& row : owner->GetFilterList(static_cast<UISkill::eSkillFilter>(eFilter())))
    if (SkillPtr sk = skills->FindByIndex(row->idx())) owned.push_back(sk);
  l->Duplicate(static_cast<int>(owned.size()));
  for (size_t i = 0; i < owned.size(); ++i)
    if (UISkillBtnForEdit* cell = ChainEditCell(l, static_cast<int>(i))) {
      cell->goEvent = gameObject();
      cell->ShowSkill(owned[i]);
      // Clears a selection that a cell may carry over from an earlier fill.
      cell->SelSelection(false);
    }
  if (UIGrid* g = grSkillBtns.Get()) g->Reposition();
}

// Resets the working copy to what the role has armed, in both chains.
void UISkillChainPanel::_RefreshSkillChainUI() {
  PlayerSkillList* skills = ChainEditSkills();
  if (!skills || !mOwner) return;
  for (int32_t c : {1, 2}) {
    const auto armed = c == 1 ? skills->GetCombinable1Skills(false) : skills->GetCombinable2Skills(false);
    for (int32_t i = 0; i < UISkill::SKILL_NUM_IN_CHAIN; ++i) {
      UISkillSlot* slot = SlotAt(c, i);
      if (!slot) continue;
      // Fitting and saving identify a slot by this field, so it has to be set before either can
      // work.
      slot->nSlotField = ChainEditBegin(c) + i;
      slot->goEvent = gameObject();
      slot->mPosProvider = engine::Handle<engine::Component>(this);
      // Armed skills are taken by position. With two entries, index 2 and above gives null and the
      // slot is shown empty; the range test keeps armed[i] inside the vector.
      const SkillPtr sk = i < static_cast<int32_t>(armed.size()) ? armed[i] : nullptr;
      if (sk) slot->ShowSkill(sk);
      else slot->ShowNullSkill();
      slot->bSel = false;
      if (i == UISkill::SKILL_NUM_IN_CHAIN - 1)
        if (engine::GameObject* arrow = slot->goArrow.Get()) arrow->SetActive(false);
    }
  }
}

// Searches the slots, not the role's armed skills, so unsaved edits count. Callers test the chain
// with > 0, which the -1 for a free skill fails.
std::pair<int32_t, int32_t> UISkillChainPanel::FindSkillInChain(int32_t idx) const {
  for (int32_t c : {1, 2})
    for (int32_t i = 0; i < UISkill::SKILL_NUM_IN_CHAIN; ++i)
      if (UISkillSlot* s = SlotAt(c, i); s && s->mSkItem && s->mSkItem->src.idx() == idx) return {c, i};
  return {-1, -1};
}

void UISkillChainPanel::_RefreshSkillListStatus() {
  UIList* l = uilstSkillBtns.Get();
  if (!l) return;
  for (int i = 0; i < l->ActiveCount(); ++i) {
    UISkillBtnForEdit* cell = ChainEditCell(l, i);
    if (!cell || !cell->mSkItem) continue;
    const int32_t chain = FindSkillInChain(cell->mSkItem->src.idx()).first;
    cell->ShowEquipStatus(chain);
    // Grey marks a skill placed in the chain that is not current. With chain 1 current, a skill in
    // chain 2 is greyed, while one in chain 1 or in neither is not.
    cell->ShowAsGrayed(chain > 0 && chain != nCurSelectChain);
  }
}

// The number of filled slots picks the row, and the skills' cddec values are summed as a fraction
// taken off its cd. A cd of 10 with 0.1 and 0.05 gives (1 - 0.15) * 10 = 8.5. An empty chain, or a
// count without a row, gives 0.
float UISkillChainPanel::_GetCDForChain(int32_t nChain) const {
  std::vector<SkillPtr> skills;
  for (int32_t i = 0; i < UISkill::SKILL_NUM_IN_CHAIN; ++i)
    if (UISkillSlot* s = SlotAt(nChain, i); s && s->mSkItem) skills.push_back(s->mSkItem);
  if (skills.empty()) return 0;
  const auto* row = SkillConfMgr::Instance().GetChainCDConf(Def::ITEM_ABILITY_COMBO1, static_cast<int32_t>(skills.size()));
  if (!row) return 0;
  float dec = 0;
  for (const auto& sk : skills)
    if (sk->skattr) dec += sk->skattr->cddec();
  return (1 - dec) * row->cd();
}

void UISkillChainPanel::_RefreshSkillChainStatus() {
  for (auto [c, label] : {std::pair{1, txtCD1.Get()}, std::pair{2, txtCD2.Get()}}) {
    if (!label) continue;
    const float cd = _GetCDForChain(c);
    label->SetText(cd > 0 ? TextFormat::Format("{0}S", cd) : std::string("-"));
  }
}

// Returns the first field of the chain that accepts the subclass. 0 can mean "none" because both
// field ranges start above 6000.
int32_t UISkillChainPanel::_GetFieldForSubClass(int32_t nChain, int32_t nSubclass) {
  for (int32_t i = 0; i < UISkill::SKILL_NUM_IN_CHAIN; ++i) {
    const int32_t f = ChainEditBegin(nChain) + i;
    if (SkillItem::IsSubclassFitField(nSubclass, f)) return f;
  }
  return 0;
}

UISkillSlot* UISkillChainPanel::_FindSlotInList(int32_t nChain, int32_t field) const {
  for (int32_t i = 0; i < UISkill::SKILL_NUM_IN_CHAIN; ++i)
    if (UISkillSlot* s = SlotAt(nChain, i); s && s->nSlotField == field) return s;
  return nullptr;
}

void UISkillChainPanel::ShowSkillInfo(const SkillPtr& skit) {
  // Stored before the early returns, null included, because OnSwapChain and OnSkillReplaceOP later
  // take their skill from here.
  mCurSkill = skit;
  if (engine::GameObject* info = plSkInfo.Get(); info && UISkill::fnInfoDetailShow)
    UISkill::fnInfoDetailShow(info, skit, skit ? skit->pro : nullptr);
  widgets::Label* label = txtReplaceOP.Get();
  if (!label || !skit) return;
  // The text tells where the skill stands: 968 when it is already in a slot of either chain, 971
  // when its fitting slot in the current chain is taken, 970 when that slot is empty, and 969 when
  // no slot fits.
  if (FindSkillInChain(skit->src.idx()).first > 0) {
    label->SetText(GameLang::GetText(968));
    return;
  }
  const int32_t field = _GetFieldForSubClass(nCurSelectChain, skit->pro ? skit->pro->subclass() : 0);
  UISkillSlot* slot = field ? _FindSlotInList(nCurSelectChain, field) : nullptr;
  if (!slot) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "Slot not found:" + std::to_string(field));
    label->SetText(GameLang::GetText(969));
    return;
  }
  label->SetText(GameLang::GetText(slot->mSkItem ? 971 : 970));
}

void UISkillChainPanel::OnSelectSkillBtn(UISkillBtn* btn) {
  if (!btn || !btn->mSkItem) return;
  if (UIList* l = uilstSkillBtns.Get())
    for (int i = 0; i < l->ActiveCount(); ++i)
      if (UISkillBtnForEdit* cell = ChainEditCell(l, i)) cell->SelSelection(cell == btn);
  ShowSkillInfo(btn->mSkItem);
  if (engine::GameObject* sel = goSelSk.Get()) {
    sel->SetActive(true);
    sel->transform()->SetPosition(btn->transform()->position());
  }
  const int32_t chain = FindSkillInChain(btn->mSkItem->src.idx()).first;
  // Picking a skill that sits in the other chain makes that chain current, which also moves the
  // grey marks.
  if (chain > 0 && chain != nCurSelectChain) OnSwapChain();
}

// Slots and cooldowns do not depend on the filter, so they are left alone; the first cell of the
// new list becomes the current skill.
void UISkillChainPanel::OnSelSkillType() {
  if (widgets::ScrollView* sv = svSkillScroll.Get()) sv->ResetPosition();
  _RefillSkillList();
  _RefreshSkillListStatus();
  _SelectFirstCell();
}

void UISkillChainPanel::OnSwapChain() {
  nCurSelectChain = nCurSelectChain == 1 ? 2 : 1;
  for (UISwapPl* s : {swpChains.Get(), swpChainBtn.Get()})
    if (s) s->SwapToState(nCurSelectChain);
  _RefreshSkillListStatus();
  _RefreshSkillChainStatus();
  // The fitting field changes with the chain, so the button text is worked out again for the same
  // skill.
  ShowSkillInfo(mCurSkill);
}

void UISkillChainPanel::OnSelectSkillSlot(UISkillSlot* slot) {
  if (!slot || !slot->mSkItem) return;
  // A copy of the pointer, taken before SkillRemove changes the slot, so that the removed skill
  // can still be shown in the detail panel.
  const SkillPtr removed = slot->mSkItem;
  slot->SkillRemove();
  _RefreshSkillListStatus();
  _RefreshSkillChainStatus();
  ShowSkillInfo(removed);
}

// Toggles the current skill: one placed in the current chain is taken out, a free one goes into
// the slot that fits its subclass. A skill placed in the other chain is left where it is.
void UISkillChainPanel::OnSkillReplaceOP() {
  const SkillPtr sk = mCurSkill;
  if (!sk) return;
  const auto [chain, index] = FindSkillInChain(sk->src.idx());
  if (chain > 0) {
    if (chain != nCurSelectChain) return;
    // SlotAt cannot give null here, because FindSkillInChain has just read the skill from this
    // slot.
    SlotAt(chain, index)->SkillRemove();
  } else {
    const int32_t field = _GetFieldForSubClass(nCurSelectChain, sk->pro ? sk->pro->subclass() : 0);
    UISkillSlot* slot = field ? _FindSlotInList(nCurSelectChain, field) : nullptr;
    if (!slot) return;
    slot->SkillInsert(sk);
  }
  _RefreshSkillListStatus();
  _RefreshSkillChainStatus();
  ShowSkillInfo(sk);
}

// Orders by level, higher first: 5 against 3 gives -1. Equal levels give 0, so _GetRecommandSkill
// keeps the earlier cell.
int UISkillChainPanel::_CompareSkForRecommand(const SkillItem& a, const SkillItem& b) {
  if (a.src.lvl() > b.src.lvl()) return -1;
  if (a.src.lvl() < b.src.lvl()) return 1;
  return 0;
}

// Chooses among the cells now in the list, so the filter tab limits the candidates. Skills found
// in either chain are passed over, which keeps one skill from being offered for two slots.
UISkillChainPanel::SkillPtr UISkillChainPanel::_GetRecommandSkill(int32_t field) const {
  UIList* l = uilstSkillBtns.Get();
  SkillPtr best;
  for (int i = 0; l && i < l->ActiveCount(); ++i) {
    UISkillBtnForEdit* cell = ChainEditCell(l, i);
    const SkillPtr& sk = cell ? cell->mSkItem : nullptr;
    if (!sk || FindSkillInChain(sk->src.idx()).first > 0) continue;
    if (!SkillItem::IsSubclassFitField(sk->pro ? sk->pro->subclass() : 0, field)) continue;
    if (!best || _CompareSkForRecommand(*sk, *best) < 0) best = sk;
  }
  return best;
}

void UISkillChainPanel::OnRecommandSkill() {
  MainRole* me = PlayerManager::CurMainRole();
  const int32_t lvl = me ? me->mRoleInfo.lvl() : 0;
  for (int32_t i = 0; i < UISkill::SKILL_NUM_IN_CHAIN; ++i) {
    UISkillSlot* slot = SlotAt(nCurSelectChain, i);
    // Filled slots keep the player's choice; recommending deals with the gaps in the current
    // chain.
    if (!slot || slot->mSkItem) continue;
    const int32_t open = ItemFieldLimitConf::Instance().Find(slot->nSlotField);
    // An opening level of 0 means no limit. With a limit of 40, a role at level 35 skips the slot;
    // without a main role the level counts as 0.
    if (open != 0 && lvl < open) continue;
    SkillPtr pick = _GetRecommandSkill(slot->nSlotField);
    if (!pick) break;
    slot->SkillInsert(pick);
  }
  _RefreshSkillListStatus();
  _RefreshSkillChainStatus();
  ShowSkillInfo(mCurSkill);
}

void UISkillChainPanel::OnRevertSkill() {
  _RefreshSkillChainUI();
  _RefreshSkillListStatus();
  _RefreshSkillChainStatus();
}

void UISkillChainPanel::OnSkillChange(const SkillPtr&, const SkillPtr& psk) {
  // Matched by item id, because the update may bring another object for the same skill; showing it
  // also replaces the pointer in mCurSkill.
  if (mCurSkill && psk && mCurSkill->src.id() == psk->src.id()) ShowSkillInfo(psk);
}

// Compares the role's fields with the slots by idx, with 0 for an empty side, so a held 501
// against an empty slot is a change. It decides both whether leaving needs a question and whether
// a save was accepted.
bool UISkillChainPanel::_CheckSkillChanged() const {
  PlayerSkillList* skills = ChainEditSkills();
  if (!skills) return false;
  for (int32_t c : {1, 2})
    for (int32_t i = 0; i < UISkill::SKILL_NUM_IN_CHAIN; ++i) {
      const SkillPtr held = skills->FindByField(ChainEditBegin(c) + i);
      UISkillSlot* slot = SlotAt(c, i);
      const SkillPtr shown = slot ? slot->mSkItem : nullptr;
      if ((held ? held->src.idx() : 0) != (shown ? shown->src.idx() : 0)) return true;
    }
  return false;
}

void UISkillChainPanel::_CollectSaveOps(std::vector<SkillPtr>& unarms, std::vector<SkillArmOP>& arms) const {
  PlayerSkillList* skills = ChainEditSkills();
  if (!skills || !mOwner) return;
  for (int32_t c : {1, 2})
    for (int32_t i = 0; i < UISkill::SKILL_NUM_IN_CHAIN; ++i) {
      UISkillSlot* slot = SlotAt(c, i);
      if (!slot) continue;
      const SkillPtr a = skills->FindByField(slot->nSlotField);
      const SkillPtr& b = slot->mSkItem;
      if (a && b) {
        // Arming into an occupied field replaces what was there on the server.
        if (a->src.idx() != b->src.idx()) arms.push_back({b, slot->nSlotField});
      } else if (a) {
        // A skill moved to an empty field can land in both lists: its old field, now empty, adds
        // an unarm, and its new field adds an arm.
        unarms.push_back(a);
      } else if (b) {
        arms.push_back({b, slot->nSlotField});
      }
    }
}

void UISkillChainPanel::_SaveSkillChains() {
  std::vector<SkillPtr> unarms;
  std::vector<SkillArmOP> arms;
  _CollectSaveOps(unarms, arms);
  // Unarms go first. They carry just the item id, so for a moved skill an unarm sent after the arm
  // would name the item that was just armed.
  for (const auto& sk : unarms) ChainEditSendOper(Def::EVENT_ITEM_UNARM, sk->src.id(), 0);
  for (const auto& op : arms) ChainEditSendOper(Def::EVENT_ITEM_ARM, op.skit->src.id(), op.field);
}

// The operations are sent before the coroutine asks for the echo, so the echo follows them. With
// no differences nothing is sent, but the wait still runs.
void UISkillChainPanel::OnSaveSkill() {
  _SaveSkillChains();
  StartCoroutine(crWaitForServerSync());
}

engine::Routine UISkillChainPanel::crWaitForServerSync() {
  ServerEchoFlag& echo = ServerEchoFlag::Instance();
  echo.RequestEcho(ServerEchoFlag::SKILL_CHAIN_ARRANGE);
  UIWaitBlock::ShowUI(GameLang::GetText(974));
  float waited = 0;
  // The flag reads true while the echo is outstanding. Steps of 0.1 up to 5 seconds make about
  // fifty polls; waited adds up the steps, not measured time.
  while (echo.GetFlag(ServerEchoFlag::SKILL_CHAIN_ARRANGE, false) && waited < kEchoWaitSeconds) {
    co_await engine::WaitForSeconds(kChainEditEchoPoll);
    waited += kChainEditEchoPoll;
  }
  UIWaitBlock::HideUI();
  // Done only when the server answered and now holds the arrangement; otherwise the editor
  // stays open on what the server holds.
  int32_t failure = 0;
  if (echo.GetFlag(ServerEchoFlag::SKILL_CHAIN_ARRANGE, false)) {
    // Given up: the echo, should it still come, belongs to no wait.
    echo.SetFlag(ServerEchoFlag::SKILL_CHAIN_ARRANGE, false);
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "skill chains: no echo from the server");
    failure = kChainEditNoEchoText;
  } else if (_CheckSkillChanged()) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "skill chains: the server kept another arrangement");
    failure = kChainEditRefusedText;
  }
  if (failure) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(failure));
    // Puts the role's arrangement back into the slots. The detail panel comes after it, because
    // its button text is read from them.
    OnRevertSkill();
    ShowSkillInfo(mCurSkill);
    co_return;
  }
  // The owner is looked up after the waits, since the form may have gone in the meantime.
  if (UISkill* owner = mOwner.Get()) owner->OnSaveSkillChainDone();
}

void UISkillChainPanel::OnBack() {
  UISkill* owner = mOwner.Get();
  if (!owner) return;
  const bool guide = Lobby::IsGuideBlockingInput && Lobby::IsGuideBlockingInput();
  // Unsaved edits lead to a question, except while the guide blocks input: then the editor closes
  // without asking and without saving.
  if (!_CheckSkillChanged() || guide) {
    owner->OnExitEditNoSave();
    return;
  }
  // A handle instead of this, because the answer comes later and the panel may be gone by then.
  engine::Handle<UISkillChainPanel> self(this);
  UIMessageBox::ShowMessage(GameLang::GetText(973), GameLang::GetText(972),
                            [self](UIMessageBox::Message& m) {
                              if (UISkillChainPanel* p = self.Get()) p->OnConfirmBack(m.result);
                            },
                            {});
}

// OK starts a save, and the form is told to leave when the wait succeeds. Other results leave at
// once and drop the edits.
void UISkillChainPanel::OnConfirmBack(int result) {
  if (result == UIMessageBox::RESULT_OK) {
    OnSaveSkill();
    return;
  }
  if (UISkill* owner = mOwner.Get()) owner->OnExitEditNoSave();
}

void UISkillChainPanel::OnSkillPressHold(UIPressHold* btn) {
  UISkillBtnForEdit* cell = btn ? btn->gameObject()->GetComponent<UISkillBtnForEdit>() : nullptr;
  if (cell && cell->mSkItem) HUDInfo::Instance().ShowUIMiniItem(lua::LuaValue::Object(cell->mSkItem), cell->transform());
}

void UISkillChainPanel::OnSkillPressHoldRelease(UIPressHold*) { HUDInfo::Instance().HideUIMiniItem(); }

// Serves the slots, which hold this panel as their position provider. The match is by item id, and
// a skill that the filter leaves out gives a default vector.
engine::Vector3 UISkillChainPanel::GetItemIconPosGlobal(int64_t id) {
  UIList* l = uilstSkillBtns.Get();
  for (int i = 0; l && i < l->ActiveCount(); ++i) {
    UISkillBtnForEdit* cell = ChainEditCell(l, i);
    if (cell && cell->mSkItem && cell->mSkItem->src.id() == id)
      if (widgets::Sprite* icon = cell->picIcon.Get()) return icon->transform()->position();
  }
  return {};
}

// The argument is cast to the type the handler expects; a missing or wrong one becomes null, which
// the handlers that use it check for. False means the name is not handled here.
bool UISkillChainPanel::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  engine::Component* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (name == "OnSelectSkillBtn") OnSelectSkillBtn(dynamic_cast<UISkillBtn*>(c));
  else if (name == "OnSelectSkillSlot") OnSelectSkillSlot(dynamic_cast<UISkillSlot*>(c));
  else if (name == "OnSelSkillType") OnSelSkillType();
  else if (name == "OnSwapChain") OnSwapChain();
  else if (name == "OnSkillReplaceOP") OnSkillReplaceOP();
  else if (name == "OnRecommandSkill") OnRecommandSkill();
  else if (name == "OnRevertSkill") OnRevertSkill();
  else if (name == "OnSaveSkill") OnSaveSkill();
  else if (name == "OnBack") OnBack();
  else if (name == "OnSkillPressHold") OnSkillPressHold(dynamic_cast<UIPressHold*>(c));
  else if (name == "OnSkillPressHoldRelease") OnSkillPressHoldRelease(dynamic_cast<UIPressHold*>(c));
  else return false;
  return true;
}

// mOwner is not bound here, so it has to be set in code before StartShow; the list and slot fills
// return without it.
void UISkillChainPanel::RegisterFields(engine::ComponentTypeBuilder<UISkillChainPanel>& b) {
  b.Field("tggSkType", &UISkillChainPanel::tggSkType)
      .Field("tgSkTypeCombo", &UISkillChainPanel::tgSkTypeCombo)
      .Field("tgSkTypeCombo1", &UISkillChainPanel::tgSkTypeCombo1)
      .Field("tgSkTypeCombo2", &UISkillChainPanel::tgSkTypeCombo2)
      .Field("tgSkTypeCombo3", &UISkillChainPanel::tgSkTypeCombo3)
      .Field("uilstSkillBtns", &UISkillChainPanel::uilstSkillBtns)
      .Field("grSkillBtns", &UISkillChainPanel::grSkillBtns)
      .Field("svSkillScroll", &UISkillChainPanel::svSkillScroll)
      .Field("uilstSkillChain1", &UISkillChainPanel::uilstSkillChain1)
      .Field("grSkillChain1", &UISkillChainPanel::grSkillChain1)
      .Field("uilstSkillChain2", &UISkillChainPanel::uilstSkillChain2)
      .Field("grSkillChain2", &UISkillChainPanel::grSkillChain2)
      .Field("swpChains", &UISkillChainPanel::swpChains)
      .Field("swpChainBtn", &UISkillChainPanel::swpChainBtn)
      .Field("btnRecomm", &UISkillChainPanel::btnRecomm)
      .Field("btnSave", &UISkillChainPanel::btnSave)
      .Field("btnReplace", &UISkillChainPanel::btnReplace)
      .Field("txtReplaceOP", &UISkillChainPanel::txtReplaceOP)
      .Field("txtCD1", &UISkillChainPanel::txtCD1)
      .Field("txtCD2", &UISkillChainPanel::txtCD2)
      .Field("antCantEquipWarning", &UISkillChainPanel::antCantEquipWarning)
      .Field("plSkInfo", &UISkillChainPanel::plSkInfo)
      .Field("goSelSk", &UISkillChainPanel::goSelSk);
}
