#pragma once
// What the awaken and refine panels share: the cost entries of an upgrade row (the duplicate
// entry stands for the weapon's own idx), the weapon's duplicates in the bag, the choice of
// the weakest duplicates to spend, and the filling of the cost and material cells.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Cfg/ItemUpgrade.pb.h"
#include "Def/Item.pb.h"
#include "item/WeaponItem.h"
#include "platform/engine/Object.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

namespace weapondevelop {

struct CostEntry {
  int32_t idx = 0;
  int32_t count = 0;
  bool duplicate = false;
};

// cost_a..cost_c when non-zero, then (ownIdx, num_d) when cost_d is non-zero.
std::vector<CostEntry> CostEntries(const Config::ItemUpgrade::Item& row, int32_t ownIdx, bool withDuplicates);

// The count of the duplicate entry; 0 without one.
int32_t DuplicateCount(const std::vector<CostEntry>& entries);

// The main role's worn weapon (field 1); none.
std::shared_ptr<WeaponItem> WornWeapon();

// Every bag weapon of the worn weapon's idx, each once, in bag order; empty without one.
std::vector<std::shared_ptr<WeaponItem>> DuplicatesOfWorn();

// The records (id and field only) of the `count` duplicates of lowest battle power, each once;
// empty when the list holds fewer. The list is sorted on the way.
std::vector<Def::Item> ChooseWeakest(std::vector<std::shared_ptr<WeaponItem>>& list, int32_t count);

// Fills the cost cells: a display-only item each with its count, coloured by whether the bag
// (the duplicate list for the duplicate entry) covers it; the duplicate cell opens nothing.
// Returns the duplicate count (0 without) and sets `allMet`. Nothing without grid or list.
int32_t ShowCostCells(UIGrid* grid, UIList* list, const std::vector<CostEntry>& entries, size_t duplicatesHeld,
                      bool& allMet);

// Fills the material cells: the item itself (the weapon or add-on) with the duplicates held, else the bag's first
// item of the idx or a display-only one of count 0.
void ShowMaterialCells(UIGrid* grid, UIList* list, const std::vector<CostEntry>& entries,
                       const ItemPtr& weapon, size_t duplicatesHeld);

// Fills one cell per idx with the bag's first item of it, else a display-only one of count 0.
void ShowHeldCells(UIGrid* grid, UIList* list, std::span<const int32_t> idxs);

}  // namespace weapondevelop
