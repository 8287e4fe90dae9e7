/*
 * Previews what a skill gains from one more star or one more level and shows the materials it
 * costs against what the bag holds. Each Show keeps the skill, builds a temporary skill with the
 * one value raised for the second button and then fills the costs. The star panel also checks the
 * skill, sends the request and hides its parent. In both panels a click on a material cell ends in
 * HandleCellClick, which opens the lobby's item view.
 */
#include "features/skill/UISkillUpStarOP.h"

#include "actor/skill/SkillConfMgr.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/skill/SkillViewParts.h"
#include "item/EquipItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

void SkillViewShowCellItem(UIItemButton* btn) {
  UILobby* lobby = Lobby::UI();
  if (!btn || !btn->mItem || !lobby) return;
  lobby->InvokeViewItem(btn->mItem, nullptr, static_cast<int32_t>(UIItemViewType::other));
}

namespace {
// The last step of both ReceiveMessage methods: its false tells the sender that neither the panel
// nor this helper knew the name.
bool HandleCellClick(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "InvokeViewItem") return false;
  SkillViewShowCellItem(dynamic_cast<UIItemButton*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  return true;
}
}  // namespace

// ---- star-up ----

void UISkillUpStarOP::Show(const std::shared_ptr<SkillItem>& skit) {
  // Stored even when null, which turns OnBtnUpStar into a no-op.
  mSkillItem = skit;
  if (!skit) return;
  SkillBtnSeam::ShowSkill(btnSkCur.Get(), skit);
  // Only the star is raised: a skill at star 2 is previewed at star 3 with its level and stack
  // kept. If no temporary skill can be made, the second button keeps what it showed.
  if (auto next = skillview::TempSkill(skit->src.idx(), skit->src.stack(), skit->src.lvl(), skit->src.star() + 1))
    SkillBtnSeam::ShowSkill(btnSkNext.Get(), next);
  FormKit::SetText(txtUpStarAttr, SkillConfMgr::Instance().GetStarAttrDesc(skit->src.idx(), skit->src.star() + 1));
  _ShowReqMtrl();
}

// Needs a non-null mSkillItem; Show returns early before calling it otherwise.
void UISkillUpStarOP::_ShowReqMtrl() {
  const int32_t mtrl = mSkillItem->GetCombineItemIdx();
  // The cost is looked up by the current star, while the attribute text in Show uses the star
  // after it. From star 2 to 3 the cost comes from 2 and the text from 3.
  const auto* chip = SkillConfMgr::Instance().GetUpStarConf(mSkillItem->src.star());
  UIItemButton* cell = btnMtrl.Get();
  // Without a cost entry for this star, the cell and the gold text are emptied so that no earlier
  // skill's cost remains.
  if (!chip) {
    if (cell) cell->ShowNullItem();
    FormKit::SetText(txtGold, "");
    return;
  }
  const int32_t held = skillview::BagCount(mtrl);
  if (cell) {
    if (mtrl != 0) cell->ShowItemContent(Item::CreateTempItem(mtrl, held));
    if (widgets::Label* n = cell->txtNameNum2.Get()) {
      n->SetText(std::to_string(held) + "/" + std::to_string(chip->cost_num()));
      // Holding 3 of 10 shows "3/10" in red; 10 of 10 is enough and shows in white.
      n->SetColor(held < chip->cost_num() ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1});
    }
  }
  FormKit::SetText(txtGold, "0");
}

void UISkillUpStarOP::OnBtnUpStar() {
  if (!mSkillItem) return;
  std::string reason;
  if (!PlayerItemUtils::SkillCanUpStar(mSkillItem.get(), reason)) {
    // The notice is a fixed text; the reason filled in by the check is not shown.
    HUDInfo::ShowErrorMsg(GameLang::GetText(1014));
    return;
  }
  skillview::SendSkillOper(mSkillItem->src.id(), EVENT_ABILITY_UPSTAR, 1, 0);
  // The method returns with the wait block up and the outcome still unknown.
  UIWaitBlock::ShowUI(GameLang::GetText(1015));
  if (engine::GameObject* p = mParent.Get()) p->SetActive(false);
}

void UISkillUpStarOP::InvokeViewItem(UIItemButton* btn) { SkillViewShowCellItem(btn); }

bool UISkillUpStarOP::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnBtnUpStar") OnBtnUpStar();
  else if (name == "OnSkUpdate") OnSkUpdate();
  else return HandleCellClick(name, arg);
  return true;
}

// ---- rank-up ----

void UISkillUpRankOP::ShowFresh(const std::shared_ptr<SkillItem>& skit) {
  Show(skit);
  // Show by itself leaves a success effect alone, so a refresh through it does not cut the effect
  // off; this entry starts without one.
  if (UIEffectObjSpawn* e = effSucc.Get()) e->ClearEffect();
}

void UISkillUpRankOP::Show(const std::shared_ptr<SkillItem>& skit) {
  mSkillItem = skit;
  // Dropped first, so neither a null skill nor a failed preview leaves the previous skill's next
  // level behind.
  mNextSkill.reset();
  if (!skit) return;
  SkillBtnSeam::ShowSkill(btnSkCur.Get(), skit);
  mNextSkill = skillview::TempSkill(skit->src.idx(), skit->src.stack(), skit->src.lvl() + 1, skit->src.star());
  if (mNextSkill) SkillBtnSeam::ShowSkill(btnSkNext.Get(), mNextSkill);
  _ShowReqMtrl();
  if (txtOldDam && txtAddedDam) {
    txtOldDam->SetText(skillview::Percent(skit->skattr ? skit->skattr->dam() : 0.0f));
    // This is the next level's whole value, not the difference: with dam 1.2 now and 1.35 next,
    // the labels get the percent forms of 1.2 and 1.35. A skill without attributes counts as 0.
    txtAddedDam->SetText(skillview::Percent(mNextSkill && mNextSkill->skattr ? mNextSkill->skattr->dam() : 0.0f));
  }
}

void UISkillUpRankOP::_ShowReqMtrl() {
  UIList* lst = uilstMtrls.Get();
  // Dereferences mSkillItem, so it may run only after the null check in Show.
  const Config::ItemUpgrade::Item* row = EquipItemProMgr::Instance().GetUpgradeConfByItem(*mSkillItem);
  if (!row) {
    if (lst) lst->Duplicate(0);
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Cant get upgrade conf:" + mSkillItem->ToString());
    return;
  }
  const std::pair<int32_t, int32_t> costs[] = {
      {row->cost_a(), row->num_a()}, {row->cost_b(), row->num_b()}, {row->cost_c(), row->num_c()}};
  for (int i = 0; i < 3; ++i) {
    const auto [idx, num] = costs[i];
    // Index 0 marks an unused cost. The list grows to i + 1 as costs are met, so two used costs
    // give Duplicate(1), then Duplicate(2). The cell index is the cost's index, which expects the
    // used costs to come first.
    if (idx == 0) continue;
    if (!lst) continue;
    lst->Duplicate(i + 1);
    if (auto* cell = dynamic_cast<UIItemButton*>(lst->GetByIndex(i))) {
      cell->ShowItemContent(Item::CreateTempItem(idx, num));
      if (widgets::Label* n = cell->txtNameNum2.Get()) {
        n->SetText(std::to_string(num));
        n->SetColor(skillview::BagCount(idx) < num ? UIUtils::COLOR_CANT_DO : engine::Color{1, 1, 1, 1});
      }
    }
  }
  if (UIWidgetRepositioner* g = grMtrls.Get()) g->Reposition();
  // For a required level of 40, a role at 35 sees the text and a role at 40 gets an empty one.
  FormKit::SetText(txtReqLevel, skillview::RoleLevel() < row->role_lvl()
                                ? TextFormat::FormatData(GameLang::GetText(1011), row->role_lvl())
                                : std::string());
  // Missing materials or levels show only in the colours and the text above; the button is enabled
  // either way.
  if (engine::GameObject* b = btnPromote.Get())
    if (auto* btn = b->GetComponent<widgets::Button>()) btn->SetIsEnabled(true);
}

void UISkillUpRankOP::OnSkChanged(const std::shared_ptr<SkillItem>& skit) {
  // Takes over the new object for the same id, so later steps do not work on outdated data; other
  // skills are ignored. Nothing is redrawn until Show runs.
  if (mSkillItem && skit && skit->src.id() == mSkillItem->src.id()) mSkillItem = skit;
}

void UISkillUpRankOP::OnClose() { gameObject()->SetActive(false); }

void UISkillUpRankOP::InvokeViewItem(UIItemButton* btn) { SkillViewShowCellItem(btn); }

bool UISkillUpRankOP::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnClose") OnClose();
  else return HandleCellClick(name, arg);
  return true;
}
