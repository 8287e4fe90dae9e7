/*
 * Fills a list of skill cells for the chosen type tab, keeps track of the skill shown beside it
 * and passes that skill to the information panel through hooks held by UISkill. Opening, switching
 * tabs and a changed skill all rebuild the cells, so the shown skill is kept in the panel and not
 * looked up in a cell. OnHide saves its idx and InitShow uses it to select the same skill again.
 */
#include "features/skill/UISkillListPanel.h"

#include <vector>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/PubAudioPlayer.h"
#include "features/skill/UISkill.h"
#include "features/skill/UISkillBtn.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIList.h"
#include "ui/UIToggleGroup.h"

namespace {

constexpr int32_t kSkillListEditorFunc = 13;

UISkillBtnInList* SkillListCell(UIList* l, int i) { return l ? dynamic_cast<UISkillBtnInList*>(l->At(i)) : nullptr; }

}  // namespace

// Worked out from the tabs on each call and not stored, so the list cannot drift from the selected
// tab.
int UISkillListPanel::eFilter() const {
  return static_cast<int>(UISkill::FilterOfTabs(tggSkType.Get(), tgSkTypeCombo.Get(), tgSkTypeCombo1.Get(),
                                                tgSkTypeCombo2.Get(), tgSkTypeCombo3.Get()));
}

void UISkillListPanel::_RefreshSkillItems() {
  MainRole* me = PlayerManager::CurMainRole();
  UISkill* owner = mOwner.Get();
  UIList* l = uilstSkillBtns.Get();
  if (!me || !me->mSkills || !owner || !l) return;
  const auto& rows = owner->GetFilterList(static_cast<UISkill::eSkillFilter>(eFilter()));
  std::vector<UISkill::Row> usable, rest;
  for (const auto& row : rows) {
    SkillPtr sk = me->mSkills->FindByIndex(row->idx());
    // Usable means owned, at a level other than 0, and within the role's level: at role level 20,
    // an owned skill whose row asks for 30 goes into the second group. Each group keeps the order
    // of the filtered rows.
    const bool ok = sk && me->mRoleInfo.lvl() >= row->level() && sk->src.lvl() != 0;
    (ok ? usable : rest).push_back(row);
  }
  l->Duplicate(static_cast<int>(usable.size() + rest.size()));
  int i = 0;
  for (const auto* group : {&usable, &rest})
    for (const auto& row : *group) {
      UISkillBtnInList* cell = SkillListCell(l, i++);
      if (!cell) continue;
      cell->goEvent = gameObject();
      cell->mOwnerForm = owner;
      // The second group mixes owned and unowned skills, so ownership is looked up again for each
      // cell.
      if (SkillPtr sk = me->mSkills->FindByIndex(row->idx())) cell->ShowSkill(sk);
      else cell->ShowUngotSkill(row);
      // A rebuilt cell may now hold another skill, so its old selection mark is cleared.
      cell->SelSelection(false);
    }
  if (UIGrid* g = grSkillBtns.Get()) g->Reposition();
}

void UISkillListPanel::_RefreshNotifyPic() {
  FormKit::Show(picNotifyEditSk, PlayerItemUtils::HasComboSkillToEquip() != nullptr);
}

void UISkillListPanel::_ShowInDetail(UISkillBtn* cell) {
  // Copied out of the cell because a later rebuild can give that cell another skill. A null cell
  // clears both values.
  mShownSkill = cell ? cell->mSkItem : nullptr;
  mShownRow = cell ? cell->mItemPro : nullptr;
  if (engine::GameObject* info = plSkillPop.Get(); info && UISkill::fnInfoDetailShow)
    UISkill::fnInfoDetailShow(info, mShownSkill, mShownRow);
}

void UISkillListPanel::InitShow() {
  _RefreshSkillItems();
  if (widgets::ScrollView* sv = svSkillScroll.Get()) sv->ResetPosition();
  _RefreshNotifyPic();
  if (engine::GameObject* info = plSkillPop.Get(); info && UISkill::fnInfoDetailRefreshUI) UISkill::fnInfoDetailRefreshUI(info);
  UIList* l = uilstSkillBtns.Get();
  if (!l || l->ActiveCount() == 0) return;
  UISkillBtnInList* pick = nullptr;
  // 0 means that no skill was remembered. Only cells with an owned skill can match; if the
  // remembered one is not in this list, the first cell is taken.
  if (nLastSelSkillIdx != 0)
    for (int i = 0; i < l->ActiveCount() && !pick; ++i)
      if (UISkillBtnInList* c = SkillListCell(l, i); c && c->mSkItem && c->mSkItem->src.idx() == nLastSelSkillIdx) pick = c;
  if (!pick) pick = SkillListCell(l, 0);
  OnSelectSkillBtn(pick);
}

// A skill not owned has no item and is saved as 0, so the next InitShow starts from the first
// cell.
void UISkillListPanel::OnHide() { nLastSelSkillIdx = mShownSkill ? mShownSkill->src.idx() : 0; }

void UISkillListPanel::OnSelectSkillBtn(UISkillBtn* btn) {
  if (!btn) return;
  UIList* l = uilstSkillBtns.Get();
  for (int i = 0; l && i < l->ActiveCount(); ++i)
    if (UISkillBtnInList* c = SkillListCell(l, i)) c->SelSelection(c == btn);
  _ShowInDetail(btn);
  if (engine::GameObject* sel = goSelSk.Get()) {
    sel->SetActive(true);
    // The marker is a separate object laid over the cell, so it takes the position the cell has at
    // this moment; the grid has to be laid out before.
    sel->transform()->SetPosition(btn->transform()->position());
  }
}

void UISkillListPanel::OnSelSkillType() {
  _RefreshSkillItems();
  if (widgets::ScrollView* sv = svSkillScroll.Get()) sv->ResetPosition();
  UIList* l = uilstSkillBtns.Get();
  UISkillBtnInList* first = SkillListCell(l, 0);
  engine::GameObject* sel = goSelSk.Get();
  // With no first cell the marker is hidden, as it has nothing to point at, and the information
  // panel is not updated.
  if (!first) {
    if (sel) sel->SetActive(false);
    return;
  }
  if (sel) {
    sel->SetActive(true);
    sel->transform()->SetPosition(first->transform()->position());
  }
  _ShowInDetail(first);
}

void UISkillListPanel::OnSkillChange(const SkillPtr& pskold, const SkillPtr& psk) {
  // Compares the item id, not the skill idx. The update brings a new item object, so the held
  // pointer is replaced before the panel is shown again.
  if (mShownSkill && psk && mShownSkill->src.id() == psk->src.id()) {
    mShownSkill = psk;
    if (engine::GameObject* info = plSkillPop.Get(); info && UISkill::fnInfoDetailShow)
      UISkill::fnInfoDetailShow(info, psk, psk->pro);
  }
  // Rebuilds the whole list, since a new level or a newly owned skill can move a row between the
  // two groups.
  _RefreshSkillItems();
  _RefreshNotifyPic();
  // The sound needs both an old and a new item and a higher level: 4 to 5 plays it, while a newly
  // gained skill without an old item stays silent.
  if (pskold && psk && pskold->src.lvl() < psk->src.lvl())
    if (PubAudioPlayer* p = PubAudioPlayer::Cur()) p->PlaySound("ui/skillup", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
}

void UISkillListPanel::OnEnable() {
  FormKit::Show(goDetailPanel, false);
  if (UIToggleGroup* g = tggSkType.Get(); g && tgSkTypeCombo) g->SetSelection(tgSkTypeCombo.Get(), false);
  if (btnEditSkAndPreview && picEditSkLock) {
    LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
    // Without a function manager the feature counts as closed and the lock is shown.
    picEditSkLock->gameObject()->SetActive(!(fo && fo->IsFunctionOpen(kSkillListEditorFunc)));
  }
}

// An argument that is not a skill button becomes null in the cast, and OnSelectSkillBtn ignores
// null.
bool UISkillListPanel::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnSelectSkillBtn")
    OnSelectSkillBtn(dynamic_cast<UISkillBtn*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  else if (name == "OnSelSkillType") OnSelSkillType();
  else if (name == "OnBtnDetailPanel") FormKit::Show(goDetailPanel, true);
  else if (name == "OnBtnDetailHide") FormKit::Show(goDetailPanel, false);
  else if (name == "OnBtnChangeDscPanel") FormKit::Show(goBtnChangePanel, true);
  else if (name == "OnBtnChangeHide") FormKit::Show(goBtnChangePanel, false);
  else if (name == "OnInvokeSystemUI") {
    if (UILobby* hub = Lobby::UI()) hub->InvokeUISys();
  } else return false;
  return true;
}

void UISkillListPanel::RegisterFields(engine::ComponentTypeBuilder<UISkillListPanel>& b) {
  b.Field("tggSkType", &UISkillListPanel::tggSkType)
      .Field("tgSkTypeCombo", &UISkillListPanel::tgSkTypeCombo)
      .Field("tgSkTypeCombo1", &UISkillListPanel::tgSkTypeCombo1)
      .Field("tgSkTypeCombo2", &UISkillListPanel::tgSkTypeCombo2)
      .Field("tgSkTypeCombo3", &UISkillListPanel::tgSkTypeCombo3)
      .Field("uilstSkillBtns", &UISkillListPanel::uilstSkillBtns)
      .Field("grSkillBtns", &UISkillListPanel::grSkillBtns)
      .Field("svSkillScroll", &UISkillListPanel::svSkillScroll)
      .Field("btnEditSkAndPreview", &UISkillListPanel::btnEditSkAndPreview)
      .Field("picEditSkLock", &UISkillListPanel::picEditSkLock)
      .Field("picNotifyEditSk", &UISkillListPanel::picNotifyEditSk)
      .Field("plSkillPop", &UISkillListPanel::plSkillPop)
      .Field("goDetailPanel", &UISkillListPanel::goDetailPanel)
      .Field("goBtnChangePanel", &UISkillListPanel::goBtnChangePanel)
      .Field("goSelSk", &UISkillListPanel::goSelSk);
}
