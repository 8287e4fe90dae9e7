/*
 * Fills one report row and plays it in. BeginShow sets the texts, splits gold and experience from
 * the row's copy of the gains and sizes the background, then starts crShow, which reveals the
 * parts over time. The sweep loop polls IsShowing to learn when the row has finished.
 */
#include "features/pve/UIBattleAutoReportNode.h"

#include <algorithm>
#include <string>

#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/UIItemButton.h"
#include "platform/engine/Routine.h"
#include "ui/FormKit.h"

namespace {
constexpr float kNode_kRowWait = 0.1f;
constexpr float kNode_kCellWait = 0.05f;

// The stack of the first gained item of that index, taken out of the gains; 0 without one.
int32_t NodeTakeOut(ItemContainer& gains, int32_t idx) {
  auto& v = gains.lstItem;
  auto it = std::find_if(v.begin(), v.end(), [&](const ItemPtr& p) { return p && p->src.idx() == idx; });
  if (it == v.end()) return 0;
  const int32_t n = (*it)->src.stack();
  // Only the first match is removed; a further stack of the same index stays and is shown as a
  // cell.
  v.erase(it);
  return n;
}
}  // namespace

// Records the height for one line of cells before BeginShow first changes it; reading it later
// would compound the scaling.
void UIBattleAutoReportNode::Awake() {
  if (widgets::Sprite* bg = picRewBG.Get()) nPicRewOldH = std::max(1, bg->height());
}

void UIBattleAutoReportNode::BeginShow(int32_t number, const ItemContainer& gains) {
  nNumber = number;
  nCellsShown = 0;
  if (widgets::Label* l = txtTitle.Get()) l->SetText(TextFormat::Format(GameLang::GetText(244), number));
  if (UIList* cells = uilstRew.Get()) cells->Duplicate(0);
  lstItemGainCache.lstItem = gains.lstItem;
  nGold = NodeTakeOut(lstItemGainCache, kGold);
  nExp = NodeTakeOut(lstItemGainCache, kExp);
  if (widgets::Label* l = txtGold.Get()) {
    l->gameObject()->SetActive(false);
    l->SetText(std::to_string(nGold));
  }
  if (widgets::Label* l = txtExp.Get()) {
    l->gameObject()->SetActive(false);
    l->SetText(std::to_string(nExp));
  }
  FormKit::Show(plRew, true);
  FormKit::Show(plNoRew, false);
  // Gold and experience are already out. Five other items need (5 - 1) / 5 + 1 = 1 line, six need
  // 2.
  const int left = lstItemGainCache.Count();
  // One row of cells when nothing is left: (0 - 1) / 5 truncates to 0.
  if (widgets::Sprite* bg = picRewBG.Get()) bg->SetHeight(nPicRewOldH * ((left - 1) / kCellsPerRow + 1));
  mShow.Stop();
  // On an inactive object no routine starts, so IsShowing stays false and the sweep loop does not
  // wait.
  if (gameObject() && gameObject()->activeInHierarchy()) mShow = StartCoroutine(crShow());
}

engine::Routine UIBattleAutoReportNode::crShow() {
  FormKit::Show(plRew, false);
  FormKit::Show(plNoRew, false);
  if (widgets::Label* l = txtGold.Get()) l->gameObject()->SetActive(true);
  if (widgets::Label* l = txtExp.Get()) l->gameObject()->SetActive(true);
  co_await engine::WaitForSeconds(kNode_kRowWait);
  // Gold and experience do not count here: a round that gained nothing else shows plNoRew.
  if (lstItemGainCache.Count() == 0) {
    FormKit::Show(plNoRew, true);
    co_return;
  }
  FormKit::Show(plRew, true);
  UIList* cells = uilstRew.Get();
  for (const ItemPtr& it : lstItemGainCache.lstItem) {
    ++nCellsShown;
    if (cells) {
      // Grows the list by one cell per step, so the new cell is at nCellsShown - 1. Three items
      // take about 0.1 + 3 * 0.05 = 0.25 s.
      cells->Duplicate(nCellsShown);
      if (auto* cell = dynamic_cast<UIItemButton*>(cells->At(nCellsShown - 1))) cell->ShowItemContent(it);
    }
    co_await engine::WaitForSeconds(kNode_kCellWait);
  }
}
