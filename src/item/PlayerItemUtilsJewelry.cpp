// The jewelry rules of the main role.
#include <algorithm>

#include "core/LogMgr.h"
#include "item/EquipmentList.h"
#include "item/ItemPackage.h"
#include "item/JewelryItem.h"
#include "item/PlayerItemUtils.h"

namespace {
namespace jewelry {

constexpr int32_t kPart = 210, kBase = 271, kFeedRank = 5;
constexpr size_t kFeedWalkLimit = 10;  // entries held before the last one is taken

// A piece without an upgrade row counts as 0 and so sorts to the front in JewelryCompare.
int32_t IncExp(const JewelryItem& j) { return j.jewelryUpGrade ? j.jewelryUpGrade->inc_exp() : 0; }

// Entries with an empty stack, and those of the subclass that are not JewelryItem objects, are
// left out, so callers can use the pointers without a null test.
std::vector<PlayerItemUtils::JewelryPtr> OfSubclass(int32_t subClass) {
  std::vector<PlayerItemUtils::JewelryPtr> out;
  const ItemPackage* bag = ItemPackage::Cur();
  if (!bag) return out;
  for (const ItemPtr& i : bag->GetItemsOfSubClass(subClass))
    if (i->src.stack() > 0)
      if (auto j = std::dynamic_pointer_cast<JewelryItem>(i)) out.push_back(std::move(j));
  return out;
}

}  // namespace jewelry
}  // namespace

// Must stay a strict less-than: the sort in GetCanStrongJewelryList requires that equal pieces
// compare false both ways.
bool PlayerItemUtils::JewelryCompare(const JewelryItem& a, const JewelryItem& b) {
  return jewelry::IncExp(a) < jewelry::IncExp(b);
}

// Leaves out subclasses 210 and 271, which GetJewelryStuffList handles with their own state calls.
// The state of each piece is refreshed before it is returned, and HaveJewerlyCanEquipOrWash
// depends on that when it reads jewelryType.
std::vector<PlayerItemUtils::JewelryPtr> PlayerItemUtils::GetJewelryList() {
  std::vector<JewelryPtr> out;
  const ItemPackage* bag = ItemPackage::Cur();
  if (!MainRoleInfo() || !bag) return out;
  for (const ItemPtr& i : bag->GetItemListAllItemClass()) {
    auto j = std::dynamic_pointer_cast<JewelryItem>(i);
    if (!j || !j->pro || j->pro->subclass() == jewelry::kPart || j->pro->subclass() == jewelry::kBase) continue;
    JewelryItem::SetJewelryItemState(j.get());
    out.push_back(std::move(j));
  }
  return out;
}

// The state call depends on the subclass; for one other than 210 or 271 the items come back with
// the state they had.
std::vector<PlayerItemUtils::JewelryPtr> PlayerItemUtils::GetJewelryStuffList(int32_t subClass) {
  if (!MainRoleInfo()) return {};
  std::vector<JewelryPtr> out = jewelry::OfSubclass(subClass);
  for (const JewelryPtr& j : out) {
    if (subClass == jewelry::kBase) JewelryItem::SetJewelryBaseStatus(j.get());
    else if (subClass == jewelry::kPart) JewelryItem::SetJewelryPartState(j.get());
  }
  return out;
}

// Gives the same items as GetJewelryStuffList but leaves their state untouched.
std::vector<PlayerItemUtils::JewelryPtr> PlayerItemUtils::GetJewelryStuffListFightSoul(int32_t subClass) {
  if (!MainRoleInfo()) return {};
  return jewelry::OfSubclass(subClass);
}

// Moving out of the list is fine because it is a temporary built for this call. An empty ranks
// list matches nothing.
std::vector<PlayerItemUtils::JewelryPtr> PlayerItemUtils::GetJewelryByRank(const std::vector<int32_t>& ranks) {
  std::vector<JewelryPtr> out;
  for (JewelryPtr& j : GetJewelryList())
    if (j->CanEquip() && std::find(ranks.begin(), ranks.end(), j->pro->rank()) != ranks.end()) out.push_back(std::move(j));
  return out;
}

bool PlayerItemUtils::HaveJewerlyCanEquipOrWash() {
  for (const JewelryPtr& j : GetJewelryList())
    if (j->jewelryType == JewelryItem::EQUIP || j->jewelryType == JewelryItem::WASH) return true;
  return false;
}

bool PlayerItemUtils::HaveJewerlyPartCanCombine() {
  for (const JewelryPtr& j : GetJewelryStuffList(jewelry::kPart))
    if (j->jewelryType == JewelryItem::COMBINE) return true;
  return false;
}

// Only an item of rank 5 gets a list. Candidates are the bag's pieces in subclasses 21 to 26,
// ordered by rising inc_exp, so the cut-off keeps the lowest values.
std::vector<PlayerItemUtils::JewelryPtr> PlayerItemUtils::GetCanStrongJewelryList(const Item* item) {
  std::vector<JewelryPtr> out;
  EquipmentList* worn = MainRoleEquipList();
  if (!MainRoleInfo() || !worn || !item || !item->pro || item->pro->rank() != jewelry::kFeedRank) return out;
  std::vector<JewelryPtr> cand;
  if (const ItemPackage* bag = ItemPackage::Cur())
    for (const ItemPtr& i : bag->GetItemListOfSubClassRange(21, 26))
      if (i->src.stack() > 0)
        if (auto j = std::dynamic_pointer_cast<JewelryItem>(i)) cand.push_back(std::move(j));
  // The stable sort keeps pieces of equal inc_exp in bag order, so the same bag gives the same
  // list.
  std::stable_sort(cand.begin(), cand.end(), [](const JewelryPtr& a, const JewelryPtr& b) { return JewelryCompare(*a, *b); });
  for (const JewelryPtr& j : cand) {
    // The test comes before the push and uses greater-than, so at size 10 one more piece is taken
    // and the list ends at 11 at most.
    if (out.size() > jewelry::kFeedWalkLimit) break;
    const ItemPtr on = worn->GetEquipByField(j->pro->subclass());
    // Jewelry is worn in the field numbered like its subclass. Comparing ids, not idx, skips just
    // the worn piece itself and keeps other copies of the same kind.
    if (on && on->src.id() == j->src.id()) continue;
    JewelryItem::SetJewelryItemState(j.get());
    out.push_back(j);
  }
  return out;
}

// The row is read at level 1 whatever level the item has. A null item and a missing row both end
// in a log entry and a null result, so the caller has to test it.
ItemAttrRow PlayerItemUtils::GetJewelryAttrLv1(const Item* jit) {
  ItemAttrRow row = jit && jit->pro ? EquipItemProMgr::Instance().GetItemAttr(jit->pro->attr_idx(), 1) : nullptr;
  if (!row) LogMgr::LogError(LogMgr::LOG_FUNCTION, "GetJewelryAttrLv1");
  return row;
}

// Finds the piece by id in a freshly built list, so its state is up to date. Subclasses 210 and
// 271 are not in that list and give null.
PlayerItemUtils::JewelryPtr PlayerItemUtils::GetRefreshJewelryItem(const Item* it) {
  if (!it) return nullptr;
  for (JewelryPtr& j : GetJewelryList())
    if (j->src.id() == it->src.id()) return std::move(j);
  return nullptr;
}

// Counts entries, not stacks: one entry with a stack of 3 adds 1.
int32_t PlayerItemUtils::GetJewelryNum(int32_t idx) {
  const auto list = GetJewelryList();
  return int32_t(std::count_if(list.begin(), list.end(), [idx](const JewelryPtr& j) { return j->pro->idx() == idx; }));
}

// True when some row outranks ipro: a higher rank, or the same rank with a higher level. Against
// rank 3 level 10, a row of rank 3 level 12 gives true, while rank 2 level 50 or an equal row does
// not.
bool PlayerItemUtils::HasDupJewelryInItems(const Config::ItemBase::Item* ipro,
                                           const std::vector<const Config::ItemBase::Item*>& lst) {
  if (!ipro) return false;
  for (const Config::ItemBase::Item* r : lst)
    if (r && (r->rank() > ipro->rank() || (r->rank() == ipro->rank() && r->level() > ipro->level()))) return true;
  return false;
}

// Null when the item made for idx is not a piece of jewelry, since the cast fails.
PlayerItemUtils::JewelryPtr PlayerItemUtils::CreateJewelryItem(int32_t idx, int32_t level) {
  return std::dynamic_pointer_cast<JewelryItem>(Item::CreateTempItem(idx, 1, level, 0));
}

// Searches the worn items only, so a piece that has gone back to the bag is not found through its
// old id.
ItemPtr PlayerItemUtils::GetJewelryBy64Id(const Item* old) {
  EquipmentList* worn = MainRoleEquipList();
  if (!MainRoleInfo() || !worn || !old) return nullptr;
  return worn->FindByID(old->src.id());
}
