/*
 * Applies the server's item answers to the main role and works out what that role can do with its
 * items. Records go through MainRoleUpdateItem or MainRoleDelItem, which move an id between the
 * bag and the equipment list; answers that report gains measure them before this and notify after
 * it. Upgrade and skill checks set a table row against the role's level and the bag's counts.
 * Role, skill and quest data from outside come through hooks, which are tested before use.
 * Attribute rows are handled by number codes on which the getters and SetValue must agree.
 */
#include "item/PlayerItemUtils.h"
#include "item/PlayerItemUtilsDetail.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/ClientSettings.h"
#include "core/GameUtils.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "item/EquipmentList.h"
#include "item/ItemKinds.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/SkillItem.h"
#include "ui/HUDInfo.h"

namespace {
bool InSlot(const Def::Item& r) { return r.field() > 0; }

constexpr int32_t kGold = 501001;
// Group keys under which the quality and star rows are looked up in the upgrade table.
constexpr int32_t kQualityGroup = 110000, kStarGroup = 240000;
constexpr int32_t kFuncUpRank = 29, kFuncUpStar = 30;

using itemrules::BagCount;

int32_t RoleLevel(const Def::Role* role) { return role ? role->lvl() : 0; }


struct CostPair {
  int32_t idx, num;
};
// The order a, b, c is part of the contract: GetCommonStrengthLevels picks a column by its
// position.
std::array<CostPair, 3> UpgradeCosts(const Config::ItemUpgrade::Item& r) {
  return {{{r.cost_a(), r.num_a()}, {r.cost_b(), r.num_b()}, {r.cost_c(), r.num_c()}}};
}

// Every pair is tested, each short one named: the form lists them all.
bool PayAllPairs(const Config::ItemUpgrade::Item& r, std::string& reason, std::vector<int32_t>& lstCostId) {
  bool ok = true;
  for (const CostPair& c : UpgradeCosts(r))
    if (BagCount(c.idx) < c.num) {
      reason = "cost";
      lstCostId.push_back(c.idx);
      ok = false;
    }
  return ok;
}

// Quality and star rises: named pairs only, the first shortfall ends it.
bool PayNamedPairs(const Config::ItemUpgrade::Item& r) {
  for (const CostPair& c : UpgradeCosts(r))
    if (c.idx != 0 && BagCount(c.idx) < c.num) return false;
  return true;
}

bool RiseOpen(int32_t func) {
  const auto& h = PlayerItemUtils::hooks;
  // A missing open-check counts as closed, while a missing level hook below only means no level
  // limit.
  if (!h.fnIsFunctionOpen || !h.fnIsFunctionOpen(func)) return false;
  const Def::Role* role = PlayerItemUtils::MainRoleInfo();
  if (!role) return false;
  return role->lvl() >= (h.fnGetFunctionLimitLevel ? h.fnGetFunctionLimitLevel(func) : 0);
}

// Null when the hook is unset; callers test for it before they walk the list.
const std::vector<PlayerItemUtils::SkillPtr>* RoleSkills() {
  return PlayerItemUtils::hooks.fnMainRoleSkills ? PlayerItemUtils::hooks.fnMainRoleSkills() : nullptr;
}

PlayerItemUtils::SkillPtr RoleSkillOfIndex(int32_t idx) {
  if (const auto* skills = RoleSkills())
    for (const auto& sk : *skills)
      if (sk && sk->src.idx() == idx) return sk;
  return nullptr;
}

// Null when the hook is unset or gives no row, and callers read that as no further star.
PlayerItemUtils::ChipRow StarRow(int32_t star) {
  const auto& h = PlayerItemUtils::hooks;
  return h.fnGetUpStarConf ? h.fnGetUpStarConf(star) : nullptr;
}

std::vector<ItemPtr> BagOfTypeAndSubclass(int32_t type, int32_t subclass) {
  std::vector<ItemPtr> out;
  const ItemPackage* bag = ItemPackage::Cur();
  if (!bag) return out;
  // The source list holds only items with a row and a positive stack, so pro needs no test here.
  // It also leaves out types 5 and 9, so asking for those finds nothing.
  for (const ItemPtr& i : bag->GetItemListAllItemClass())
    if (i->pro->type() == type && i->pro->subclass() == subclass) out.push_back(i);
  return out;
}
}  // namespace

// ---- routing ----

void PlayerItemUtils::MainRoleUpdateItem(const ItemPtr& it, bool bNotify, int32_t oper) {
  if (!it || !MainRoleInfo()) return;
  // A SkillItem that is neither a PetItem nor a RideItem is kept outside the bag and the equipment
  // list. It goes to its own handler and the routing ends.
  if (dynamic_cast<SkillItem*>(it.get()) && !dynamic_cast<PetItem*>(it.get()) && !dynamic_cast<RideItem*>(it.get())) {
    if (fnSkillAddUpdate) fnSkillAddUpdate(it, bNotify);
    return;
  }
  ItemPackage* bag = ItemPackage::Cur();
  EquipmentList* worn = MainRoleEquipList();
  // A wing or costume new in a slot is announced before it is placed, so that it shows once.
  const int32_t idx = it->src.idx();
  // Must be worked out before anything is stored, since afterwards the index would be found in the
  // equipment list and nothing would look new. It goes by index, not id, so a second copy of a
  // known item is not announced.
  const bool bNewInSlot =
      it->src.field() != 0 && !(bag && bag->FindByIndex(idx)) && !(worn && worn->FindByIndex(idx));
  if (bNewInSlot && hooks.fnHubExists && hooks.fnHubExists() &&
      (dynamic_cast<HighDressItem*>(it.get()) || dynamic_cast<WingItem*>(it.get())))
    ItemOPNotifier::Instance().NotifyItemNewInSlot(it, oper);
  // The field decides the holder: non-zero is worn, 0 is in the bag. The id is first taken out of
  // the other holder, so that equipping or taking off an item never leaves it in both.
  if (it->src.field() != 0) {
    if (bag)
      if (ItemPtr old = bag->FindByID(it->src.id())) bag->DelItem(old, bNotify);
    if (worn) worn->AddUpdateItem(it, bNotify);
  } else {
    if (worn)
      if (ItemPtr old = worn->FindByID(it->src.id())) worn->DelItem(old, bNotify);
    // Only the bag is given oper, which it needs for its notices and for the fresh-add list.
    if (bag) bag->AddUpdateItem(it, bNotify, oper);
  }
}

void PlayerItemUtils::MainRoleDelItem(int64_t id, bool bNotify, int32_t) {
  ItemPackage* bag = ItemPackage::Cur();
  // The bag is searched first and needs no main role. An id found there ends the call.
  if (bag)
    if (ItemPtr held = bag->FindByID(id)) {
      bag->DelItem(held, bNotify);
      return;
    }
  if (!MainRoleInfo()) return;
  // The skill handler is told about each id the bag did not hold, even one that then turns up
  // among the worn items.
  if (fnSkillDel) fnSkillDel(id);
  if (EquipmentList* worn = MainRoleEquipList())
    if (ItemPtr held = worn->FindByID(id)) worn->DelItem(held, bNotify);
}

void PlayerItemUtils::AutoSetEquipSubItem(EquipItem* eqit, Player* pl) {
  if (!eqit || !pl || !Item::IsBodyEquipment(eqit->pro.get())) return;
  // The main role's list comes from its own accessor, other players' lists from a hook, so the two
  // ids have to be compared first. If either id hook is unset, the player is treated as another
  // one.
  const bool bMain = hooks.fnPlayerId && hooks.fnMainRoleId && hooks.fnPlayerId(pl) == hooks.fnMainRoleId();
  EquipmentList* list = bMain ? MainRoleEquipList() : (hooks.fnPlayerEquipList ? hooks.fnPlayerEquipList(pl) : nullptr);
  if (!list) return;
  // The companion piece sits 100 fields above its equipment: field 3 pairs with 103. An empty
  // field, or an item there that is not an EquipItem, sets itSubStar to null.
  eqit->itSubStar = std::dynamic_pointer_cast<const EquipItem>(list->GetEquipByField(eqit->src.field() + 100));
}

// ---- bag queries ----

int32_t PlayerItemUtils::GetItemNum(int32_t idx, bool) {
  if (!ItemProMgr::Instance().Find(idx) || !MainRoleInfo()) return 0;
  // Held in 64 bits so that adding the worn piece cannot overflow; the result is clamped on
  // return.
  int64_t n = BagCount(idx);
  if (const EquipmentList* worn = MainRoleEquipList())
    if (ItemPtr w = worn->FindByIndex(idx); w && w->pro && w->pro->type() == 1) ++n;
  return GameUtils::ClampToInt32(n);
}

// Looks at the bag alone, so a worn piece does not count as it does in GetItemNum.
bool PlayerItemUtils::CheckHaveItem(int32_t idx, int32_t num) { return BagCount(idx) >= num; }

bool PlayerItemUtils::CheckCombineRule(const Config::ItemCombine::Item* rule, int32_t& idx_not_enough) {
  // Stays 0 when the rule is null, which lets a caller tell a missing rule from a shortage.
  idx_not_enough = 0;
  if (!rule) return false;
  const CostPair pairs[] = {{rule->cost_a(), rule->num_a()},
                            {rule->cost_b(), rule->num_b()},
                            {rule->cost_c(), rule->num_c()},
                            {rule->cost_d(), rule->num_d()}};
  // The first short pair ends the test and is the one reported. Pairs with index 0 are blank and
  // are passed over.
  for (const CostPair& c : pairs)
    if (c.idx != 0 && BagCount(c.idx) < c.num) {
      idx_not_enough = c.idx;
      return false;
    }
  // The gold price is a field of its own in the rule, so it is tested after the pairs and reported
  // under the gold index.
  if (BagCount(kGold) < rule->gold()) {
    idx_not_enough = kGold;
    return false;
  }
  return true;
}

// Folds both outcomes into one number: 1 when the rule can be paid, the index of the first short
// item when it cannot, and 0 for a null rule.
int32_t PlayerItemUtils::CheckRunesCombine(const Config::ItemCombine::Item* rule) {
  int32_t missing = 0;
  return CheckCombineRule(rule, missing) ? 1 : missing;
}

std::vector<ItemPtr> PlayerItemUtils::GetItemListOfSubclass(int32_t subclass) { return BagOfTypeAndSubclass(1, subclass); }
std::vector<ItemPtr> PlayerItemUtils::GetItemListOfSubclassGift(int32_t subclass) { return BagOfTypeAndSubclass(3, subclass); }
std::vector<ItemPtr> PlayerItemUtils::GetStuffListOfSubclass(int32_t subclass) { return BagOfTypeAndSubclass(2, subclass); }

ItemPtr PlayerItemUtils::GetItemPart(int32_t subClass, int32_t idx) {
  const ItemPackage* bag = ItemPackage::Cur();
  if (!bag || !MainRoleInfo()) return nullptr;
  // Walks lstItem directly, so row and stack are tested here, and types 5 and 9 can be found too.
  for (const ItemPtr& i : bag->lstItem)
    if (i->pro && i->pro->subclass() == subClass && i->src.stack() > 0 && i->src.idx() == idx) return i;
  return nullptr;
}

void PlayerItemUtils::ItemIdxNumPairListAppend(std::vector<ItemIdxNumPair>& lstIt, int32_t idx, int32_t num) {
  // Merges into an existing pair, so a list built only through here has each index once: adding 5
  // of an index that stands at 3 gives 8. The sum is clamped.
  for (ItemIdxNumPair& p : lstIt)
    if (p.idx == idx) {
      p.num = GameUtils::AddClamped(p.num, num);
      return;
    }
  lstIt.emplace_back(idx, num);
}

bool PlayerItemUtils::CheckItemGetMethodIgnorePVE(int32_t idx) {
  // An index without a table row answers false.
  auto row = ItemProMgr::Instance().Find(idx);
  return row && row->detail().find("AnyPVE") != std::string::npos;
}

// The product is taken in 64 bits: 30000000 times 100 is already beyond 32. The quotient is cut,
// so 1 of 3 gives 33, and a zero divisor gives 0.
int32_t PlayerItemUtils::getPercent(int32_t a, int32_t b) { return b == 0 ? 0 : GameUtils::ClampToInt32(int64_t{a} * 100 / b); }

bool PlayerItemUtils::getStatusGuideThreeStarReward() { return hooks.fnQuestStatus && hooks.fnQuestStatus(50011) == 3; }

// ---- equipment upgrades ----

bool PlayerItemUtils::EquipCanStrengthen(const EquipItem* itm) {
  std::string reason;
  std::vector<int32_t> costs;
  UpgradeConfRow up;
  return EquipCanStrengthen(itm, reason, costs, up);
}

bool PlayerItemUtils::EquipCanStrengthen(const EquipItem* itm, std::string& reason, std::vector<int32_t>& lstCostId,
                                         UpgradeConfRow& it_up) {
  // The outputs are reset before the first return, so leftovers of an earlier call cannot pass for
  // a result.
  reason.clear();
  lstCostId.clear();
  it_up = nullptr;
  const Def::Role* role = MainRoleInfo();
  if (!role || !itm) return false;
  const EquipItemProMgr& conf = EquipItemProMgr::Instance();
  const auto* row = conf.GetUpgradeConfByItem(*itm);
  // Promoted rows belong to EquipCanPromote. Both methods read the same row, so at any moment an
  // item can pass at most one of the two.
  if (!row || row->promoted()) return false;
  // Set before the level and cost tests, so the caller still gets the row when the answer is no.
  it_up = UpgradeConfRow(conf.UpgradeTable(), row);
  if (role->lvl() < row->role_lvl()) {
    reason = "level";
    return false;
  }
  // The level is tested first, so a role that is too low gets "level" and an empty cost list even
  // if materials are short too.
  return PayAllPairs(*row, reason, lstCostId);
}

bool PlayerItemUtils::EquipCanPromote(const EquipItem* itm, bool bIngoreCost) {
  std::string reason;
  std::vector<int32_t> costs;
  UpgradeConfRow up;
  return EquipCanPromote(itm, bIngoreCost, reason, costs, up);
}

bool PlayerItemUtils::EquipCanPromote(const EquipItem* itm, bool bIngoreCost, std::string& reason,
                                      std::vector<int32_t>& lstCostId, UpgradeConfRow& it_up) {
  reason.clear();
  lstCostId.clear();
  it_up = nullptr;
  const Def::Role* role = MainRoleInfo();
  if (!itm || !role) return false;
  const EquipItemProMgr& conf = EquipItemProMgr::Instance();
  // The row is handed out even when it is not a promotion row, so a filled it_up alone does not
  // mean the item can be promoted; the return value and reason say that.
  if (const auto* row = conf.GetUpgradeConfByItem(*itm)) it_up = UpgradeConfRow(conf.UpgradeTable(), row);
  if (!it_up || !it_up->promoted()) return false;
  if (role->lvl() < EquipItemGetUprankLevel(itm, it_up.get())) {
    reason = "level";
    return false;
  }
  // Ignoring the cost still leaves the level test above in force.
  if (bIngoreCost) return true;
  return PayAllPairs(*it_up, reason, lstCostId);
}

int32_t PlayerItemUtils::EquipItemGetUprankLevel(const EquipItem* eqit, const Config::ItemUpgrade::Item* uprankconf) {
  if (!eqit || !uprankconf || !uprankconf->promoted()) return 0;
  // Field 3 with a row of lvl 21 needs role level 3 + 10 + 5 = 18, as the halving drops the
  // remainder. Anything but a promotion row gives 0 above.
  return GameUtils::ClampToInt32(int64_t{eqit->src.field()} + uprankconf->lvl() / 2 + 5);
}

bool PlayerItemUtils::EquipCanUpQuality(const EquipItem* itm) {
  if (!itm || !RiseOpen(kFuncUpRank)) return false;
  // Keyed by the present quality, while the star rise below is keyed by the star to be reached.
  const auto* row = EquipItemProMgr::Instance().GetUpgradeConf(kQualityGroup, itm->src.quality());
  return row && PayNamedPairs(*row);
}

bool PlayerItemUtils::EquipCanUpStar(const EquipItem* itm) {
  if (!itm || !RiseOpen(kFuncUpStar)) return false;
  // Star 2 reads the row of star 3. At the top there is no such row, and the answer is false.
  const auto* row = EquipItemProMgr::Instance().GetUpgradeConf(kStarGroup, GameUtils::ClampToInt32(int64_t{itm->GetStar()} + 1));
  return row && PayNamedPairs(*row);
}

int32_t PlayerItemUtils::GetCanStrengthTimes(const EquipItem* itm, std::string& reason) {
  reason.clear();
  const Def::Role* role = MainRoleInfo();
  if (!role || !itm || !itm->pro) return 0;
  const EquipItemProMgr& conf = EquipItemProMgr::Instance();
  const auto* group = conf.GetUpgradeConfList(itm->pro->up_idx());
  const auto* row = conf.GetUpgradeConfByItem(*itm);
  if (!group || !row) return 0;
  // When the role is too low for the present step, the materials are not counted at all.
  if (role->lvl() < row->role_lvl()) {
    reason = "level";
    return 0;
  }
  int32_t a = 0, b = 0, c = 0;
  GetCommonStrengthLevels(*group, itm, a, b, c);
  // Each step takes all three materials, so the scarcest one sets the number: counts of 4, 2 and 7
  // allow 2 steps.
  return std::min({a, b, c});
}

void PlayerItemUtils::GetCommonStrengthLevels(const std::vector<const Config::ItemUpgrade::Item*>& lstItem,
                                              const EquipItem* itm, int32_t& countA, int32_t& countB,
                                              int32_t& countC) {
  // The counts are zeroed before the early return, so an empty group or null item gives 0 steps.
  countA = countB = countC = 0;
  if (lstItem.empty() || !itm) return;
  int32_t* counts[] = {&countA, &countB, &countC};
  for (size_t col = 0; col < 3; ++col) {
    // The material of a column is read from the first row alone, so a group has to use the same
    // material in that column throughout.
    const int64_t held = BagCount(UpgradeCosts(*lstItem.front())[col].idx);
    int64_t total = 0;
    // The last row is the top level: there is no step from it.
    for (size_t i = 0; i + 1 < lstItem.size(); ++i) {
      // Steps already behind the item cost nothing now.
      if (lstItem[i]->lvl() < itm->src.lvl()) continue;
      total += UpgradeCosts(*lstItem[i])[col].num;
      // With 25 held and every step costing 10, an item at level 2 in a group of levels 1 to 5
      // reaches totals 10 and 20, then stops at 30: two steps.
      if (held < total) break;
      ++*counts[col];
    }
  }
}

bool PlayerItemUtils::CanAwakenStrength(const Item* itm) {
  if (!itm) return false;
  const auto* row = EquipItemProMgr::Instance().GetUpgradeConfByItem(*itm);
  if (!row) return false;
  bool ok = true;
  for (const CostPair& c : UpgradeCosts(*row)) ok = ok && BagCount(c.idx) >= c.num;
  // Besides answering, a shortage puts an error message on screen, so this suits a user's action
  // and not a silent check. A null item or missing row returns false with no message.
  if (!ok) HUDInfo::ShowErrorMsg(GameLang::GetText(1327), ClientSettings::clErrorMsg);
  return ok;
}

bool PlayerItemUtils::CheckEquipRecommanded(const EquipItem* eqit) {
  if (!eqit || !eqit->pro || !MainRoleInfo()) return false;
  ItemPtr worn;
  // The first worn item of the same subclass with a positive stack is the one compared against.
  if (const EquipmentList* list = MainRoleEquipList())
    for (const ItemPtr& i : list->lstItem)
      if (i->pro && i->pro->subclass() == eqit->pro->subclass() && i->src.stack() > 0) {
        worn = i;
        break;
      }
  const auto* wornEq = dynamic_cast<const EquipItem*>(worn.get());
  // Nothing comparable is worn, so the piece is recommended as it is.
  if (!wornEq) return true;
  // Rank decides alone when it differs: rank 4 beats rank 3 whatever the combat values. Combat
  // only settles equal ranks, and an exact tie is no recommendation.
  if (eqit->pro->rank() != wornEq->pro->rank()) return eqit->pro->rank() > wornEq->pro->rank();
  return EquipItemGetCombat(eqit) > EquipItemGetCombat(wornEq);
}

bool PlayerItemUtils::CheckAnyEquipRecommanded() {
  const ItemPackage* bag = ItemPackage::Cur();
  if (!bag || !MainRoleInfo()) return false;
  // Stops at the first piece that qualifies, so it tells whether there is one, not which.
  for (const ItemPtr& i : bag->lstItem)
    if (i->pro && i->pro->subclass() != 0)
      if (const auto* eq = dynamic_cast<const EquipItem*>(i.get()); eq && CheckEquipRecommanded(eq)) return true;
  return false;
}

int32_t PlayerItemUtils::EquipItemGetCombat(const EquipItem* it) {
  // Without the hook every item counts 0, so pieces of equal rank come out as a tie.
  if (!it || !hooks.fnGetCombatForItemAttr) return 0;
  const Def::Role* role = MainRoleInfo();
  return hooks.fnGetCombatForItemAttr(role ? role->cls() : 0, it->attr.get());
}

int32_t PlayerItemUtils::EquipItemRankAddAttrR(int32_t rank) {
  // The counter key is the base plus the rank, so rank 3 reads 502203; the second argument passes
  // 0 as the fallback.
  return CounterConf::Instance().GetCounterValue(GameUtils::ClampToInt32(int64_t{502200} + rank), 0);
}

// ---- skills ----

SkillUpgradeStatus PlayerItemUtils::SkillGetUpgradeStatus(int32_t skidx, int32_t sklvl) {
  SkillUpgradeStatus st;
  st.upconf = hooks.fnGetAbilityUpgrade ? hooks.fnGetAbilityUpgrade(skidx) : nullptr;
  // With no upgrade row the status keeps its default values and has no cost row, which
  // SkillCanLvlUp then reports as "cost" unless the level test stops it first.
  if (!st.upconf) return st;
  const auto& up = *st.upconf;
  // Looked up before the level test, so the cost can be shown even to a role that is still too
  // low.
  if (hooks.fnGetAbilityUpgradeCost) st.upcostconf = hooks.fnGetAbilityUpgradeCost(up.cost_id(), sklvl);
  const int32_t L = RoleLevel(MainRoleInfo());
  // Below the skill's own entry level no skill level is allowed, and the level named next is that
  // entry level.
  if (L < up.role_lvl()) {
    st.nMaxSkLvl = 0;
    st.nReqRoleLvlForNextUpgrade = up.role_lvl();
    return st;
  }
  // Table values are the server's: the arithmetic is done wide and clamped.
  const int64_t steps = up.inc_lvl() == 0 ? 0 : (int64_t{L} - up.init_lvl()) / up.inc_lvl();
  st.nMaxSkLvl = GameUtils::ClampToInt32(steps + 1);
  st.nReqRoleLvlForNextUpgrade = GameUtils::ClampToInt32(int64_t{up.init_lvl()} + int64_t{sklvl} * up.inc_lvl());
  return st;
}

bool PlayerItemUtils::SkillCanLvlUp(const SkillItem* skit) {
  std::string reason;
  return SkillCanLvlUp(skit, reason);
}

bool PlayerItemUtils::SkillCanLvlUp(const SkillItem* skit, std::string& sReason) {
  sReason.clear();
  if (!skit) return false;
  const SkillUpgradeStatus st = SkillGetUpgradeStatus(skit->src.idx(), skit->src.lvl());
  const Def::Role* role = MainRoleInfo();
  // Level goes before cost, so when both fail the reason is "level".
  if (role && role->lvl() < st.nReqRoleLvlForNextUpgrade) {
    sReason = "level";
    return false;
  }
  // A missing cost row ends as "cost" too, the same as a shortage.
  if (st.upcostconf && BagCount(st.upcostconf->item_id()) >= st.upcostconf->item_num()) return true;
  sReason = "cost";
  return false;
}

bool PlayerItemUtils::SkillCanUpStar(const SkillItem* skit) {
  std::string reason;
  return SkillCanUpStar(skit, reason);
}

bool PlayerItemUtils::SkillCanUpStar(const SkillItem* skit, std::string& sReason) {
  sReason.clear();
  if (!skit) return false;
  // The row of the present star holds the price of the next one. No row gives "exceed", which is
  // kept apart from a mere shortage.
  const ChipRow chip = StarRow(skit->src.star());
  if (!chip) {
    sReason = "exceed";
    return false;
  }
  if (BagCount(skit->GetCombineItemIdx()) >= chip->cost_num()) return true;
  sReason = "cost";
  return false;
}

bool PlayerItemUtils::SkillCanActivate(int32_t idx) {
  const UpgradeRow up = hooks.fnGetAbilityUpgrade ? hooks.fnGetAbilityUpgrade(idx) : nullptr;
  const Def::Role* role = MainRoleInfo();
  if (!up || !role || role->lvl() < up->role_lvl()) return false;
  if (!hooks.fnHighRankList) return true;
  // Only skills on the high-rank list need their quest, with a status of at least 3; the others
  // pass on level alone. A listed skill is refused when quest status cannot be asked.
  for (const SkillHighRankEntry& e : hooks.fnHighRankList())
    if (e.idx == idx) return hooks.fnQuestStatus && hooks.fnQuestStatus(e.quest) >= 3;
  return true;
}

int32_t PlayerItemUtils::GetSkillIndexBySkMtrl(int32_t idx) {
  // Goes from material to skill through the combine rule that uses it; 0 when no rule does.
  const auto* rule = ItemCombineConfMgr::Instance().GetConfBySrcItem(idx);
  return rule ? rule->idx() : 0;
}

std::vector<int32_t> PlayerItemUtils::GetSkillIdxReadyToActivate() {
  std::vector<int32_t> out;
  const Def::Role* role = MainRoleInfo();
  const auto table = hooks.fnAbilityUpgTable ? hooks.fnAbilityUpgTable() : nullptr;
  if (!role || !table) return out;
  for (const auto& row : table->item()) {
    // Takes skills of the role's class that it does not have and whose level it has reached.
    // Quests and materials are not looked at, so this is wider than what can be paid for.
    auto pro = ItemProMgr::Instance().Find(row.idx());
    if (pro && pro->cls() == role->cls() && !RoleSkillOfIndex(row.idx()) && role->lvl() >= row.role_lvl())
      out.push_back(row.idx());
  }
  return out;
}

std::vector<PlayerItemUtils::SkillPtr> PlayerItemUtils::GetSkillsReadyToUpstar() {
  std::vector<SkillPtr> out;
  if (const auto* skills = RoleSkills())
    for (const SkillPtr& sk : *skills)
      if (SkillCanUpStar(sk.get())) out.push_back(sk);
  return out;
}

std::vector<PlayerItemUtils::SkillPtr> PlayerItemUtils::GetSkillsReadyToLvlUp() {
  std::vector<SkillPtr> out;
  if (const auto* skills = RoleSkills())
    for (const SkillPtr& sk : *skills)
      if (SkillCanLvlUp(sk.get())) out.push_back(sk);
  return out;
}

int32_t PlayerItemUtils::GetSkillMtrlMaxNumForCombineOrUpStar(int32_t nSkMtrl) {
  if (!MainRoleInfo()) return 0;
  const auto* rule = ItemCombineConfMgr::Instance().GetConfBySrcItem(nSkMtrl);
  if (!rule) return 0;
  const SkillPtr owned = RoleSkillOfIndex(rule->idx());
  // The same material first makes the skill and later raises its star. Before the skill is owned
  // the rule's num_a is the target, afterwards the star row's price, and 0 when there is no such
  // row.
  if (!owned) return rule->num_a();
  const ChipRow chip = StarRow(owned->src.star());
  return chip ? chip->cost_num() : 0;
}

PlayerItemUtils::SkillPtr PlayerItemUtils::HasComboSkillToEquip() {
  const Def::Role* role = MainRoleInfo();
  const auto* skills = RoleSkills();
  if (!role || !skills) return nullptr;
  std::vector<int32_t> freeSlots;
  // Two rows of five fields, 6311 to 6315 and 6321 to 6325. Each gives at most its first open and
  // empty field, so no more than two slots are tried.
  for (int32_t begin : {6311, 6321})
    for (int32_t f = begin; f < begin + 5; ++f) {
      // A locked field is passed over and the search goes on, so a later field with a lower limit
      // can still be found.
      if (role->lvl() < ItemFieldLimitConf::Instance().Find(f)) continue;
      const bool taken = std::any_of(skills->begin(), skills->end(), [f](const SkillPtr& s) { return s && s->src.field() == f; });
      if (taken) continue;
      freeSlots.push_back(f);
      break;
    }
  // Slots go before skills: any skill that fits the first slot wins over one that fits only the
  // second. Field 0 means the skill is not placed yet.
  for (int32_t slot : freeSlots)
    for (const SkillPtr& sk : *skills)
      if (sk && sk->pro && sk->src.field() == 0 && SkillItem::IsSubclassFitField(sk->pro->subclass(), slot)) return sk;
  return nullptr;
}

int32_t PlayerItemUtils::GetFirstInactiveHighRankSkill() {
  const Def::Role* role = MainRoleInfo();
  if (!role || !hooks.fnHighRankList) return 0;
  // The list's own order decides which one comes first. 0 means nothing is left, or there is no
  // role or list.
  for (const SkillHighRankEntry& e : hooks.fnHighRankList())
    if (e.cls == role->cls() && !RoleSkillOfIndex(e.idx)) return e.idx;
  return 0;
}

// ---- the item answers ----

void PlayerItemUtils::ApplyOperItems(const Msg::OperItems::Res& res) {
  ItemPackage* bag = ItemPackage::Cur();
  EquipmentList* worn = MainRoleEquipList();
  std::vector<ItemIdxNumPair> delta;
  // Gains are measured in a pass of their own, before the records are applied; afterwards the bag
  // would already hold the new stacks. With 5 in the bag and 8 in the answer, the gain is 3.
  for (const Def::Item& r : res.item()) {
    // Records in a slot, or of an item now worn, are no gain to the bag.
    if (InSlot(r) || (worn && worn->FindByID(r.id()))) continue;
    const int64_t d = int64_t(r.stack()) - (bag ? bag->GetItemNum(r.idx()) : 0);
    // Losses are dropped, but a difference of 0 is kept and still appears in the list.
    if (d >= 0) delta.emplace_back(r.idx(), int32_t(d));
  }
  for (const Def::Item& r : res.item()) {
    // A stack below 1 means the item is gone, and it is removed by id.
    if (r.stack() < 1) MainRoleDelItem(r.id(), true, res.oper());
    else MainRoleUpdateItem(Item::ParsePB(r), true);
  }
  if (!delta.empty()) ItemOPNotifier::Instance().NotifyGainList(delta, res.oper());
  // Sent even when nothing was gained, after the holders are up to date, so its receivers see the
  // new state.
  ItemOPNotifier::Instance().NotifyItemOper(res, delta);
}

void PlayerItemUtils::ApplyGetItems(const Msg::GetItems::Res& res) {
  ItemPackage* bag = ItemPackage::Cur();
  EquipmentList* worn = MainRoleEquipList();
  const bool noRole = MainRoleInfo() == nullptr;
  std::vector<ItemIdxNumPair> delta;
  for (const Def::Item& r : res.item()) {
    auto row = ItemProMgr::Instance().Find(r.idx());
    // An index without a table row is left out of the gain list, yet the record is still applied
    // below.
    if (!row) continue;
    // Stackable items are measured by the change in amount, single ones by whether their id is
    // new.
    if (row->max_stack() != 1) {
      const int64_t d = int64_t(r.stack()) - (bag ? bag->GetItemNum(r.idx()) : 0);
      if (d >= 0) delta.emplace_back(r.idx(), int32_t(d));
    } else if (!InSlot(r)) {
      // An id already worn or in the bag is an update of a known piece, not a gain. This too has
      // to be asked before the records are applied.
      const bool held = (worn && worn->FindByID(r.id())) || (bag && bag->FindByID(r.id()));
      if (noRole || !held) delta.emplace_back(r.idx(), 1);
    }
  }
  // Passes oper on, unlike the other answers here, which is how the bag learns that an item
  // belongs on its fresh-add list.
  for (const Def::Item& r : res.item()) MainRoleUpdateItem(Item::ParsePB(r), true, res.oper());
  if (!delta.empty()) ItemOPNotifier::Instance().NotifyGainList(delta, res.oper());
}

void PlayerItemUtils::ApplyCombineItem(const Msg::CombineItem::Res& res) {
  // Leaves before the notice as well, so without a main role no combine is announced.
  if (!MainRoleInfo()) return;
  for (const Def::Item& r : res.item()) MainRoleUpdateItem(Item::ParsePB(r), true);
  ItemOPNotifier::Instance().NotifyItemCombine(res);
}

void PlayerItemUtils::ApplyCheckIn(const Msg::CombineItem::Res& res) {
  // Takes the same message as a combine but sends no combine notice.
  for (const Def::Item& r : res.item()) MainRoleUpdateItem(Item::ParsePB(r), true);
}

// ---- jewelry fields ----

const std::vector<JeweryFieldDesc>& PlayerItemUtils::arJewFieldToRefineSubCls() {
  // Built on the first call and kept for the process, names included, so the language texts have
  // to be loaded before anyone asks.
  static const std::vector<JeweryFieldDesc> table = [] {
    std::vector<JeweryFieldDesc> t;
    // Pairs fields 21 to 26 with subclasses 231 to 236 and texts 522 to 527: i = 2 gives 23, 233
    // and 524.
    for (int i = 0; i < 6; ++i) t.push_back({21 + i, 231 + i, GameLang::GetText(522 + i)});
    return t;
  }();
  return table;
}

int32_t PlayerItemUtils::JeweyFieldToRefineSubClass(int32_t f) {
  for (const auto& e : arJewFieldToRefineSubCls())
    if (e.jewery_field == f) return e.refine_subcls;
  // 0 means the field is not a jewelry field.
  return 0;
}

int32_t PlayerItemUtils::RefineSubClassToJeweryField(int32_t scls) {
  for (const auto& e : arJewFieldToRefineSubCls())
    if (e.refine_subcls == scls) return e.jewery_field;
  // 0 for an unknown subclass; JewelryItem then uses it as the field to look up.
  return 0;
}

std::string PlayerItemUtils::JeweyFieldName(int32_t f) {
  for (const auto& e : arJewFieldToRefineSubCls())
    if (e.jewery_field == f) return e.field_name;
  return {};
}

// ---- attribute arithmetic ----

using AttrRow = PlayerItemUtils::AttrRow;

// Never returns null: a null source gives a fresh row, which lets Sum treat a missing operand as
// zeros. Dodge is not among the copied fields.
std::shared_ptr<AttrRow> PlayerItemUtils::ItemAttrClone(const AttrRow* src) {
  auto r = std::make_shared<AttrRow>();
  if (!src) return r;
  r->set_idx(src->idx());
  r->set_lvl(src->lvl());
  r->set_hp(src->hp());
  r->set_atk(src->atk());
  r->set_atkdev(src->atkdev());
  r->set_def(src->def());
  r->set_crir(src->crir());
  r->set_criv(src->criv());
  r->set_des(src->des());
  r->set_damaddr(src->damaddr());
  r->set_damresist(src->damresist());
  return r;
}

namespace {
// The attribute of a code of ItemAttrGetValue set to v.
void SetValue(AttrRow* a, int32_t t, int32_t v) {
  switch (t) {
    case 1: a->set_hp(v); break;
    case 2: a->set_atk(v); break;
    case 3: a->set_def(v); break;
    case 4: a->set_atkdev(v); break;
    case 5: a->set_dodge(v); break;
    case 6: a->set_crir(v); break;
    case 7: a->set_criv(v); break;
    case 8: a->set_des(v); break;
    case 9: a->set_damaddr(v); break;
    case 10: a->set_damresist(v); break;
    default: break;
  }
}

// Table values: the sum or difference is taken whole in 64 bits, then clamped once.
std::shared_ptr<AttrRow> Sum(const AttrRow* a, const AttrRow* b, int sign) {
  // Starts from a copy of a, so idx and lvl of the result come from a and neither operand is
  // changed. With a null and sign -1 the result is b negated.
  auto r = PlayerItemUtils::ItemAttrClone(a);
  if (!b) return r;
  // These are the attribute codes whose fields ItemAttrClone copies. Code 5 is in neither, so
  // dodge keeps its default in the result.
  for (int code : {1, 2, 3, 4, 6, 7, 8, 9, 10})
    SetValue(r.get(), code,
             GameUtils::AddClamped(PlayerItemUtils::ItemAttrGetValue(r.get(), code),
                                   int64_t{sign} * PlayerItemUtils::ItemAttrGetValue(b, code)));
  return r;
}
}  // namespace

std::shared_ptr<AttrRow> PlayerItemUtils::ItemAttrAdd(const AttrRow* attr1, const AttrRow* attr2) { return Sum(attr1, attr2, 1); }
std::shared_ptr<AttrRow> PlayerItemUtils::ItemAttrSub(const AttrRow* attr1, const AttrRow* attr2) { return Sum(attr1, attr2, -1); }

int32_t PlayerItemUtils::ItemAttrGetValue(const AttrRow* a, int32_t t) {
  if (!a) return 0;
  switch (t) {
    case 1: return a->hp();
    case 2: return a->atk();
    case 3: return a->def();
    case 4: return a->atkdev();
    case 5: return a->dodge();
    case 6: return a->crir();
    case 7: return a->criv();
    case 8: return a->des();
    case 9: return a->damaddr();
    case 10: return a->damresist();
    default: return 0;
  }
}

// Uses the same codes as the table row version, but 4 and 5 are not read here and give 0.
int32_t PlayerItemUtils::ItemAttrGetValue(const Def::RoleAttr* a, int32_t t) {
  if (!a) return 0;
  switch (t) {
    case 1: return int32_t(a->hp());
    case 2: return a->atk();
    case 3: return a->def();
    case 6: return a->crir();
    case 7: return a->criv();
    case 8: return a->des();
    case 9: return a->damaddr();
    case 10: return a->damresist();
    default: return 0;
  }
}

void PlayerItemUtils::ItemAttrAddValue(AttrRow* a, int32_t t, int32_t v) {
  // An unknown code reads as 0 and is then ignored by SetValue, so the row stays as it was.
  if (a) SetValue(a, t, GameUtils::AddClamped(ItemAttrGetValue(a, t), v));
}

std::vector<EquipItemAttrValue> PlayerItemUtils::GetAttrValueList(const AttrRow* attr) {
  std::vector<EquipItemAttrValue> out;
  if (!attr) return out;
  // The order is that of arItemAttrType. Zero values are left out, negative ones are kept.
  for (int32_t t : arItemAttrType)
    if (int32_t v = ItemAttrGetValue(attr, t)) out.emplace_back(t, v);
  return out;
}

std::vector<EquipItemAttrValue> PlayerItemUtils::GetStarAndAttrValueList(const AttrRow* attr, const AttrRow* starAttr) {
  std::vector<EquipItemAttrValue> out;
  if (!attr) return out;
  // The base row decides which attributes are listed: base 100 with star 20 shows 120, but a star
  // value on an attribute the base lacks is not shown. A null star row adds 0.
  for (int32_t t : arItemAttrType)
    if (int32_t v = ItemAttrGetValue(attr, t)) out.emplace_back(t, GameUtils::AddClamped(v, ItemAttrGetValue(starAttr, t)));
  return out;
}

EquipItemAttrValue PlayerItemUtils::GetAAttrValue(const AttrRow* attr) {
  auto l = GetAttrValueList(attr);
  // The pair 0, 0 stands for no attribute at all, as no listed entry can have the value 0.
  return l.empty() ? EquipItemAttrValue(0, 0) : l.front();
}

std::vector<EquipItemAttrCompare> PlayerItemUtils::GetAttrListWCompare(const AttrRow* attr_ref, const AttrRow* attr_cur) {
  std::vector<EquipItemAttrCompare> out;
  if (!attr_ref || !attr_cur) return out;
  for (int32_t t : arItemAttrType) {
    const int32_t c = ItemAttrGetValue(attr_cur, t), r = ItemAttrGetValue(attr_ref, t);
    // An attribute that is lost still gets a line: now 0 against 50 gives value 0 and change -50.
    // Only those at or below zero and unchanged are left out. The reference is widened before it
    // is negated, because the lowest 32-bit value has no positive counterpart.
    if (c > 0 || c != r) out.emplace_back(t, c, GameUtils::AddClamped(c, -int64_t{r}));
  }
  return out;
}

EquipItemAttrCompare PlayerItemUtils::GetAAttrWCompare(const AttrRow* attr_ref, const AttrRow* attr_cur) {
  auto l = GetAttrListWCompare(attr_ref, attr_cur);
  return l.empty() ? EquipItemAttrCompare(0, 0, 0) : l.front();
}

std::vector<EquipItemAttrDetailInfo> PlayerItemUtils::EquipCalcAttrDetail(const EquipItem* it) {
  std::vector<EquipItemAttrDetailInfo> out;
  if (!it || !it->pro) return out;
  const auto* g = EquipItemProMgr::Instance().GetEqAttrGroup(it->pro->attr_idx());
  if (!g) return out;
  auto lv1 = g->GetAttrForLvl(1);
  auto lvX = g->GetAttr_StrengthenOnly(it->src.lvl());
  for (int32_t t : arItemAttrType) {
    const int32_t total = ItemAttrGetValue(it->attr.get(), t);
    // The item's own total decides whether a line appears; the level 1 and strengthening shares
    // only explain it, and a missing row for either reads as 0.
    if (total <= 0) continue;
    out.push_back({t, ItemAttrGetValue(lv1.get(), t), ItemAttrGetValue(lvX.get(), t), total});
  }
  return out;
}

const Def::ItemDimension* PlayerItemUtils::GetItemDimension(const Item* item, int32_t nType) {
  if (!item || !item->src.has_rnd_attr()) return nullptr;
  // Returns the first entry of the type, as a pointer into the item's own record, so it must not
  // outlive the item or a change to that record.
  for (const auto& d : item->src.rnd_attr().dim())
    if (d.type() == nType) return &d;
  return nullptr;
}

std::optional<std::vector<Def::ItemAttr>> PlayerItemUtils::GetItemAttrByRandAttr(const Item* it) {
  if (!it) return std::nullopt;
  // Returns copies. An item without random attributes gives an empty list, since an unset message
  // reads as an empty one; only a null item gives no value.
  return std::vector<Def::ItemAttr>(it->src.rnd_attr().item().begin(), it->src.rnd_attr().item().end());
}

std::optional<std::vector<EquipItemAttrValue>> PlayerItemUtils::GetItemAttrsFromItemDimension(const Item* item,
                                                                                             int32_t nType, bool bSwap) {
  const Def::ItemDimension* d = GetItemDimension(item, nType);
  if (!d) return std::nullopt;
  // No value means the dimension lacks the side asked for, while an empty list means that side is
  // there but all its listed attributes are 0. Callers can tell the two apart.
  if (bSwap ? !d->has_attr_swap() : !d->has_attr()) return std::nullopt;
  const Def::RoleAttr& ra = bSwap ? d->attr_swap() : d->attr();
  std::vector<EquipItemAttrValue> out;
  for (int32_t t : arItemAttrType)
    if (int32_t v = ItemAttrGetValue(&ra, t)) out.emplace_back(t, v);
  return out;
}

float PlayerItemUtils::CalcDamResist(int32_t dr) {
  // With the counter at 100, a dr of 10000 gives x = 100 and a result of 100 / 200 = 0.5. For
  // positive values the result rises with dr, ever more slowly, towards 1. The factors are floats
  // before they are multiplied, so a large dr does not overflow an integer.
  const float x = float(CounterConf::Instance().GetCounterValue(520110, 100)) * 0.0001f * float(dr);
  return x / (x + 100.0f);
}
