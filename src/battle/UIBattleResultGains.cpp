/*
 * Both helpers are stateless and shared by result forms, which pass in their own widgets.
 */
#include "battle/UIBattleResultGains.h"

#include <string>

#include "core/PubAudioPlayer.h"
#include "item/UIItemButton.h"

void UIBattleResultFillGains(UIBattleWin& form, const ItemContainer& gains, UIList* list, UIGrid* grid,
                             bool bCountLabel) {
  if (!list || !grid) return;
  list->Duplicate(gains.Count());
  // Bounded by both counts, in case the list holds fewer active entries than there are gains.
  for (int i = 0; i < list->ActiveCount() && i < gains.Count(); ++i) {
    UIListItem* entry = list->At(i);
    auto* cell = dynamic_cast<UIItemButton*>(entry);
    // The item button may be the list entry itself or sit below it. Entries without a button, and
    // null items, are skipped without ending the fill.
    if (!cell && entry) cell = entry->gameObject()->GetComponentInChildren<UIItemButton>(true);
    const ItemPtr& it = gains.lstItem[size_t(i)];
    if (!cell || !it) continue;
    cell->ShowItemContent(it);
    cell->goEvent = form.gameObject();
    if (bCountLabel && cell->txtNameNum.Get()) cell->txtNameNum->SetText("+" + std::to_string(it->src.stack()));
  }
  grid->Reposition();
}

void UIBattleResultVictorySounds() {
  PubAudioPlayer* audio = PubAudioPlayer::Cur();
  if (!audio) return;
  audio->PlaySound("common/victorybg", 0.5f, 1, PubAudioPlayer::ePubAudioType::ui1);
  audio->PlaySound("common/victorysound", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
}
