#pragma once
// The gains list several result forms share: one item cell per gained item in container
// order, each answering its clicks to the form, optionally "+count" on its name-and-count
// label; and the two victory sounds their start steps play. Main thread only.
#include "battle/UIBattleWin.h"

// Fills `list` (laid out by `grid`) with `gains`; nothing without both.
void UIBattleResultFillGains(UIBattleWin& form, const ItemContainer& gains, UIList* list, UIGrid* grid,
                             bool bCountLabel);
// "common/victorybg" then "common/victorysound", when the public audio player exists.
void UIBattleResultVictorySounds();
