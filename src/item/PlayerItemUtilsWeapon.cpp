// The weapon, add-on and pet rules of the main role.
#include <algorithm>
#include <set>

#include "item/EquipmentList.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/PlayerItemUtilsDetail.h"
#include "item/WeaponItem.h"

namespace {
namespace weapon {

constexpr int32_t kWeaponField = 1, kPetField = 8001, kPetSubclass = 83, kFragmentSubclass = 283;
// The type picks the kind of row in GetUpgradeConfWithType. kAwakenType also marks the entries
// AwakenLevel reads from an item's record, so record and table must share that number.
constexpr int32_t kRefineType = 6, kAwakenType = 10001, kTopAwaken = 5, kTopPetStar = 5;

using itemrules::BagCount;

// All three costs must be covered, and exactly the needed number is enough. Copies of the item
// (num_d) are not checked here; the callers count those themselves.
bool PaysCosts(const Config::ItemUpgrade::Item& r) {
  return BagCount(r.cost_a()) >= r.num_a() && BagCount(r.cost_b()) >= r.num_b() && BagCount(r.cost_c()) >= r.num_c();
}


// A bag fragment of the index with at least num in its stack.
bool FragmentsReach(int32_t idx, int32_t num) {
  // Stacks are not added up: with num 50, two stacks of 30 fail while a single stack of 50 passes.
  for (const ItemPtr& f : PlayerItemUtils::GetStuffListOfSubclass(kFragmentSubclass))
    if (f->src.idx() == idx && f->src.stack() >= num) return true;
  return false;
}

bool PromoteFragmentsReach(int32_t attr_idx, int32_t star) {
  const Config::ItemPromote::Item* row = EquipItemProMgr::Instance().GetPromoteConf(attr_idx, star);
  return row && FragmentsReach(row->cost_a(), row->num_a());
}

// The last awaken entry counts.
int32_t AwakenLevel(const Item& it) {
  // Stays 0 without an awaken entry, so CanAwaken then asks for the row of level 0. Entries of
  // level 2 and then 3 give 3.
  int32_t lvl = 0;
  for (const auto& d : it.src.rnd_attr().dim())
    if (d.type() == kAwakenType) lvl = d.lvl();
  return lvl;
}

bool CanAwaken(const Item* it, int32_t dupSubclass) {
  if (!it) return false;
  const int32_t lvl = AwakenLevel(*it);
  if (lvl >= kTopAwaken) return false;
  const auto* row = EquipItemProMgr::Instance().GetUpgradeConfWithType(it->pro->up_idx(), lvl, kAwakenType);
  if (!row || !PaysCosts(*row)) return false;
  // Each matching bag entry adds one, whatever its stack size, and an entry with an empty stack
  // adds none. Without a current bag the count stays 0.
  int32_t dups = 0;
  if (const ItemPackage* bag = ItemPackage::Cur())
    for (const ItemPtr& i : bag->GetItemsOfSubClass(dupSubclass))
      if (i->src.stack() > 0 && i->pro->idx() == it->pro->idx()) ++dups;
  return dups >= row->num_d();
}

}  // namespace weapon
}  // namespace

int32_t PlayerItemUtils::GetWeaponRecommand(const WeaponItem* wit) {
  if (!wit || wit->src.field() != 0) return WEAPON_RECOMMAND_NONE;
  EquipmentList* worn = MainRoleEquipList();
  if (!MainRoleInfo() || !worn) return WEAPON_RECOMMAND_NONE;
  const ItemPtr on = worn->GetEquipByField(weapon::kWeaponField);
  // Rank decides first, whatever the index. Past this line the worn item has the same or a higher
  // rank, so only the inherit case is left.
  if (!on || on->pro->rank() < wit->pro->rank()) return WEAPON_RECOMMAND_EQUIP;
  const auto* onWeapon = dynamic_cast<const WeaponItem*>(on.get());
  if (!onWeapon || onWeapon->src.idx() != wit->src.idx()) return WEAPON_RECOMMAND_NONE;
  // With the same index on both sides, worn nAttBase 100 at nAttrBaseLvl 5 against a candidate's
  // 120 at 2 gives inherit; at equal levels the answer is none.
  const WeaponItem::WeaponAttr mine = onWeapon->GetWeaponAttr(), cand = wit->GetWeaponAttr();
  return mine.nAttBase < cand.nAttBase && cand.nAttrBaseLvl < mine.nAttrBaseLvl ? WEAPON_RECOMMAND_INHERIT
                                                                                 : WEAPON_RECOMMAND_NONE;
}

int32_t PlayerItemUtils::GetAWeaponRecommand(std::shared_ptr<WeaponItem>& wit_out) {
  // Cleared first, so a result of none leaves the caller with a null pointer even if it passed in
  // a weapon from an earlier call.
  wit_out.reset();
  if (const ItemPackage* bag = ItemPackage::Cur())
    for (const ItemPtr& i : bag->GetItemsOfSubClass(1))
      if (auto w = std::dynamic_pointer_cast<WeaponItem>(i))
        if (const int32_t r = GetWeaponRecommand(w.get()); r != WEAPON_RECOMMAND_NONE) {
          // The search ends at the first weapon with any advice, in bag order; it does not compare
          // candidates with each other.
          wit_out = std::move(w);
          return r;
        }
  return WEAPON_RECOMMAND_NONE;
}

int32_t PlayerItemUtils::GetWeaponAddOnRecommand(const WeaponAddOnItem* wadit) {
  const Def::Role* role = MainRoleInfo();
  EquipmentList* worn = MainRoleEquipList();
  if (!wadit || wadit->src.field() != 0 || !role || !worn || role->lvl() < wadit->pro->level()) return 0;
  // The add-on's subclass number is also the number of the slot it is compared with.
  const ItemPtr on = worn->GetEquipByField(wadit->pro->subclass());
  if (!on || on->pro->rank() < wadit->pro->rank()) return 1;
  return on->pro->level() < wadit->pro->level() ? 1 : 0;
}

bool PlayerItemUtils::WeaponCanRefine(const WeaponItem* wpn) {
  // Protobuf getters return a default message for an unset part, so without these checks a weapon
  // with no such record would be judged by the row of the default level.
  if (!wpn || !wpn->src.has_rnd_attr() || !wpn->src.rnd_attr().has_other_attr()) return false;
  const auto* row = EquipItemProMgr::Instance().GetUpgradeConfWithType(
      wpn->pro->up_idx(), wpn->src.rnd_attr().other_attr().lvl(), weapon::kRefineType);
  if (!row || wpn->src.lvl() < row->role_lvl() || !weapon::PaysCosts(*row)) return false;
  int32_t dups = 0;
  // Comparing id leaves out the weapon itself, which may lie in the bag: with num_d 2, two further
  // copies are needed.
  if (const ItemPackage* bag = ItemPackage::Cur())
    for (const ItemPtr& i : bag->GetItemListAllItemClass())
      if (i->src.idx() == wpn->src.idx() && i->src.id() != wpn->src.id()) ++dups;
  return dups >= row->num_d();
}

// The three differ only in the bag subclass that is searched for copies: 1, 36 or 35.
bool PlayerItemUtils::WeaponCanAwaken(const WeaponItem* wpn) { return weapon::CanAwaken(wpn, 1); }
bool PlayerItemUtils::ItemDefenceCanAwaken(const Item* wpn) { return weapon::CanAwaken(wpn, 36); }
bool PlayerItemUtils::ItemFightSoulCanAwaken(const Item* wpn) { return weapon::CanAwaken(wpn, 35); }

int32_t PlayerItemUtils::WeaponItemGetCombat(const WeaponItem* it) {
  const Def::Role* role = MainRoleInfo();
  if (!it || !role || !hooks.fnGetCombatForItemAttr) return 0;
  const ItemAttrRow attr = it->GetItemAttr();
  return hooks.fnGetCombatForItemAttr(role->cls(), attr.get());
}

int32_t PlayerItemUtils::EquipPetItemGetCombat(const Config::ItemAttr::Item* attr) {
  // Class 0 is passed instead of the role's class, so no main role is needed. A null attr reaches
  // the hook as it is.
  return hooks.fnGetCombatForItemAttr ? hooks.fnGetCombatForItemAttr(0, attr) : 0;
}

bool PlayerItemUtils::GetPetRecommand() { return IsComposedPet() || IsStarUpPet(); }

bool PlayerItemUtils::IsComposedPet() {
  if (!MainRoleInfo()) return false;
  std::set<int32_t> owned;
  // Pets in the bag and the one in the pet slot both count as owned, so the loop below skips their
  // rows.
  for (const ItemPtr& p : GetItemListOfSubclass(weapon::kPetSubclass)) owned.insert(p->src.idx());
  if (EquipmentList* worn = MainRoleEquipList())
    if (const ItemPtr p = worn->GetEquipByField(weapon::kPetField)) owned.insert(p->src.idx());
  for (const auto& row : ItemProMgr::Instance().GetItemsOfTypeAndSubClass(1, weapon::kPetSubclass)) {
    const Config::ItemCombine::Item* rule = ItemCombineConfMgr::Instance().GetConfByDestItem(row->idx());
    if (!rule || owned.count(row->idx())) continue;
    if (weapon::FragmentsReach(rule->cost_a(), rule->num_a())) return true;
  }
  return false;
}

bool PlayerItemUtils::IsStarUpPet() {
  if (!MainRoleInfo()) return false;
  const auto rows = ItemProMgr::Instance().GetItemsOfTypeAndSubClass(1, weapon::kPetSubclass);
  for (const ItemPtr& p : GetItemListOfSubclass(weapon::kPetSubclass))
    for (const auto& row : rows)
      if (row->idx() == p->src.idx() && weapon::PromoteFragmentsReach(row->attr_idx(), p->src.star())) return true;
  EquipmentList* worn = MainRoleEquipList();
  const ItemPtr on = worn ? worn->GetEquipByField(weapon::kPetField) : nullptr;
  // A worn pet at star 5 or above is finished; at star 4 it is still checked against the promote
  // row of star 4.
  if (!on || on->src.star() >= weapon::kTopPetStar) return false;
  return weapon::PromoteFragmentsReach(on->pro->attr_idx(), on->src.star());
}
