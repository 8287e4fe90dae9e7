/*
 * Turns an upgrade row into a list of cost entries and paints such lists into item cells.
 * CostEntries builds the list, the cell fillers pair entry i with cell i, and DuplicateCount reads
 * back the one entry paid with copies of the weapon. Those copies come from DuplicatesOfWorn;
 * ChooseWeakest sorts that list and cuts it down to the records to send. Nothing is kept between
 * calls: bag and equipment are looked up anew.
 */
#include "features/equip/WeaponDevelopCosts.h"

#include <algorithm>
#include <string>

#include "item/EquipmentList.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "item/UIItemButton.h"
#include "platform/widgets/Label.h"
#include "ui/UIUtils.h"

namespace weapondevelop {

namespace {
// A cell can be the button itself or merely share its object with one, so the cast comes first and
// the component lookup second. The result can be null, and callers skip such a cell.
UIItemButton* CellButton(UIListItem* cell) {
  if (!cell) return nullptr;
  if (auto* b = dynamic_cast<UIItemButton*>(cell)) return b;
  return cell->gameObject()->GetComponent<UIItemButton>();
}
}  // namespace

// Zero costs leave no gap, so a place in the list does not tell which cost it was. With cost_a 500
// x3, cost_b 0, cost_c 700 x1, cost_d 1, num_d 2 and ownIdx 900 the list is (500, 3), (700, 1),
// (900, 2, duplicate).
std::vector<CostEntry> CostEntries(const Config::ItemUpgrade::Item& row, int32_t ownIdx, bool withDuplicates) {
  std::vector<CostEntry> out;
  if (row.cost_a() != 0) out.push_back({row.cost_a(), row.num_a(), false});
  if (row.cost_b() != 0) out.push_back({row.cost_b(), row.num_b(), false});
  if (row.cost_c() != 0) out.push_back({row.cost_c(), row.num_c(), false});
  // cost_d only switches the duplicates on; its value is no item idx.
  if (withDuplicates && row.cost_d() != 0) out.push_back({ownIdx, row.num_d(), true});
  return out;
}

// The first match is enough, as CostEntries adds at most one duplicate entry.
int32_t DuplicateCount(const std::vector<CostEntry>& entries) {
  for (const CostEntry& e : entries)
    if (e.duplicate) return e.count;
  return 0;
}

// Also null when the item in field 1 is not a WeaponItem, because the cast then fails.
std::shared_ptr<WeaponItem> WornWeapon() {
  EquipmentList* worn = PlayerItemUtils::MainRoleEquipList();
  return worn ? std::dynamic_pointer_cast<WeaponItem>(worn->GetEquipByField(1)) : nullptr;
}

std::vector<std::shared_ptr<WeaponItem>> DuplicatesOfWorn() {
  std::vector<std::shared_ptr<WeaponItem>> out;
  // The worn weapon only supplies the idx to match; the candidates are taken from the bag.
  const std::shared_ptr<WeaponItem> ref = WornWeapon();
  const ItemPackage* bag = ItemPackage::Cur();
  if (!ref || !bag) return out;
  for (const ItemPtr& it : bag->GetItemsOfSubClass(1)) {
    auto w = std::dynamic_pointer_cast<WeaponItem>(it);
    if (!w || w->src.idx() != ref->src.idx()) continue;
    // Compares pointers, not contents: two separate copies with equal data both stay, while one
    // object listed twice is kept once.
    if (std::find(out.begin(), out.end(), w) == out.end()) out.push_back(std::move(w));
  }
  return out;
}

std::vector<Def::Item> ChooseWeakest(std::vector<std::shared_ptr<WeaponItem>>& list, int32_t count) {
  // The stable sort keeps bag order among weapons of equal power, so the same bag gives the same
  // choice. The caller's list stays sorted even when the result is empty.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return PlayerItemUtils::WeaponItemGetCombat(a.get()) < PlayerItemUtils::WeaponItemGetCombat(b.get());
  });
  std::vector<Def::Item> out;
  // The sign is tested first, since a negative count cast to size_t would become huge. It is all
  // or nothing: with powers 300, 100, 200 a count of 2 picks 100 and 200, a count of 4 picks none.
  if (count < 0 || list.size() < static_cast<size_t>(count)) return out;
  for (int32_t i = 0; i < count; ++i) {
    const Def::Item& rec = list[static_cast<size_t>(i)]->src;
    if (std::any_of(out.begin(), out.end(), [&](const Def::Item& o) { return o.id() == rec.id(); })) continue;
    Def::Item sent;
    sent.set_id(rec.id());
    sent.set_field(rec.field());
    out.push_back(std::move(sent));
  }
  return out;
}

int32_t ShowCostCells(UIGrid* grid, UIList* list, const std::vector<CostEntry>& entries, size_t duplicatesHeld,
                      bool& allMet) {
  // Written before the early return so that the caller's flag has a value on each path. An empty
  // entry list therefore counts as met.
  allMet = true;
  int32_t dupCount = 0;
  if (!grid || !list) return dupCount;
  list->Duplicate(static_cast<int>(entries.size()));
  const ItemPackage* bag = ItemPackage::Cur();
  for (size_t i = 0; i < entries.size(); ++i) {
    const CostEntry& e = entries[i];
    // Copies are measured by the caller's number, other costs by the bag. With 2 copies needed and
    // 1 held, the cell turns COLOR_CANT_DO and allMet becomes false.
    const int64_t owned = e.duplicate ? static_cast<int64_t>(duplicatesHeld) : (bag ? bag->GetItemNum(e.idx) : 0);
    const bool met = owned >= e.count;
    if (!met) allMet = false;
    UIItemButton* btn = CellButton(list->At(static_cast<int>(i)));
    if (e.duplicate) dupCount = e.count;
    // Skipping comes after the checks above, so a cell without a button still counts towards
    // allMet and the returned count.
    if (!btn) continue;
    btn->ShowItemContent(Item::CreateTempItem(e.idx, e.count));
    // The duplicates are the weapon's own copies: nothing to look at.
    btn->sEvent = e.duplicate ? "" : "InvokeViewItem";
    if (widgets::Label* l = btn->txtNameNum.Get()) {
      l->SetText(std::to_string(e.count));
      l->SetColor(met ? engine::Color{1, 1, 1, 1} : UIUtils::COLOR_CANT_DO);
    }
  }
  grid->Reposition();
  return dupCount;
}

void ShowMaterialCells(UIGrid* grid, UIList* list, const std::vector<CostEntry>& entries,
                       const ItemPtr& weapon, size_t duplicatesHeld) {
  if (!grid || !list) return;
  list->Duplicate(static_cast<int>(entries.size()));
  grid->Reposition();
  const ItemPackage* bag = ItemPackage::Cur();
  for (size_t i = 0; i < entries.size(); ++i) {
    UIItemButton* btn = CellButton(list->At(static_cast<int>(i)));
    if (!btn) continue;
    const CostEntry& e = entries[i];
    // Matches by idx, not by the duplicate flag. Without a weapon, all entries take the bag lookup
    // below.
    if (weapon && e.idx == weapon->src.idx()) {
      btn->ShowItemContent(weapon);
      if (widgets::Label* l = btn->txtNameNum.Get()) l->SetText(std::to_string(duplicatesHeld));
    } else {
      ItemPtr held = bag ? bag->FindByIndex(e.idx) : nullptr;
      btn->ShowItemContent(held ? held : Item::CreateTempItem(e.idx, 0));
    }
  }
  grid->Reposition();
}

void ShowHeldCells(UIGrid* grid, UIList* list, std::span<const int32_t> idxs) {
  if (!grid || !list) return;
  list->Duplicate(static_cast<int>(idxs.size()));
  const ItemPackage* bag = ItemPackage::Cur();
  for (size_t i = 0; i < idxs.size(); ++i) {
    // Accepts only a cell that is itself a UIItemButton; unlike CellButton it does not look for
    // one on the cell's object.
    auto* cell = dynamic_cast<UIItemButton*>(list->At(static_cast<int>(i)));
    if (!cell) continue;
    ItemPtr held = bag ? bag->FindByIndex(idxs[i]) : nullptr;
    cell->ShowItemContent(held ? held : Item::CreateTempItem(idxs[i], 0));
  }
  grid->Reposition();
}

}  // namespace weapondevelop
