// The artifact and rune rules of the main role.
#include <algorithm>
#include <limits>

#include "Def/Common.pb.h"
#include "item/EquipmentList.h"
#include "item/ItemGroupConfMgr.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "core/GameUtils.h"
#include "item/ArtifactConf.h"
#include "item/PlayerItemUtils.h"
#include "item/PlayerItemUtilsDetail.h"
#include "item/SkillItem.h"

namespace {
namespace artifact {

// Worn fields step by ten per artifact: table row 2 sits in field 2000 + 10 * 2 = 2020, and its
// six rune slots take 2021 to 2026. The step must stay above six, or one artifact's runes would
// share fields with the next artifact.
constexpr int32_t kSubclass = 31, kRuneSubclass = 32, kFirstField = 2000, kSkillSlots = 3;
constexpr int32_t kSkillFields[kSkillSlots] = {7401, 7402, 7403};


// The order of this list carries meaning: a row's position gives the worn field in
// GetActiveArtifact and the order number in GetErrorOfArtifact.
std::vector<ItemProMgr::Row> Rows() { return ItemProMgr::Instance().GetItemsOfTypeAndSubClass(1, kSubclass); }

// Copies the values out of the table, so callers hold no pointer into it. The six runes are kept
// by slot with zeros in place: slot N is runes_idx[N - 1].
std::optional<ArtifactBaseRow> LevelRow(int32_t idx, int32_t lvl) {
  const Config::ArtifactBase::Item* r = ArtifactConf::Instance().GetArtifactBaseByIdx(idx, lvl);
  if (!r) return std::nullopt;
  return ArtifactBaseRow{r->ability_id(),
                         {r->runes_idx_1(), r->runes_idx_2(), r->runes_idx_3(), r->runes_idx_4(), r->runes_idx_5(),
                          r->runes_idx_6()}};
}

std::vector<int32_t> RuneList(const ArtifactBaseRow& r) {
  std::vector<int32_t> out;
  for (int32_t idx : r.runes_idx)
    if (idx != 0) out.push_back(idx);
  return out;
}

// The field is taken in 64 bits so that callers can add an offset without overflow; it is clamped
// only here. A missing worn list reads the same as an empty field.
ItemPtr WornIn(int64_t field) {
  EquipmentList* worn = PlayerItemUtils::MainRoleEquipList();
  return worn ? worn->GetEquipByField(GameUtils::ClampToInt32(field)) : nullptr;
}

bool BagHasRune(int32_t idx) {
  for (const ItemPtr& r : PlayerItemUtils::GetItemListOfSubclass(kRuneSubclass))
    if (r->src.idx() == idx) return true;
  return false;
}

// An empty slot of the artifact and a bag rune of that index to fill it.
bool CanFill(const Item& art, int32_t offset, int32_t rune) {
  return !WornIn(int64_t{art.src.field()} + offset) && BagHasRune(rune);
}

using itemrules::BagCount;

// fix_a of the first row of the group whose class is the role's; none without one.
std::optional<int32_t> SkillOf(const ArtifactBaseRow& r, int32_t cls) {
  for (const auto* g : ItemGroupConfMgr::Instance().GetGroupConfList(r.ability_id))
    if (g && g->cls() == cls) return g->fix_a();
  return std::nullopt;
}

// Worn artifacts come first, then those of the subclass list. Nothing is deduplicated, which is
// enough for callers that only ask whether some entry matches.
std::vector<ItemPtr> Held() {
  std::vector<ItemPtr> out = PlayerItemUtils::GetActiveArtifact();
  for (ItemPtr& i : PlayerItemUtils::GetItemListOfSubclass(kSubclass)) out.push_back(std::move(i));
  return out;
}

}  // namespace artifact
}  // namespace

// Row i is looked up in field 2000 + 10 * i and empty fields are skipped, so the result keeps
// table order but its positions are not row numbers. With only fields 2000 and 2020 filled, the
// artifact of row 2 comes back at position 1.
std::vector<ItemPtr> PlayerItemUtils::GetActiveArtifact() {
  std::vector<ItemPtr> out;
  if (!MainRoleInfo()) return out;
  const auto rows = artifact::Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (ItemPtr a = artifact::WornIn(artifact::kFirstField + 10 * int64_t(i))) out.push_back(std::move(a));
  return out;
}

// Needs a promote row for this idx and star, and then all three costs met at once; without a row
// the answer is false.
bool PlayerItemUtils::ArtifactCanPromote(const Def::Item& itm) {
  const Config::ItemPromote::Item* r = EquipItemProMgr::Instance().GetPromoteConf(itm.idx(), itm.star());
  return r && artifact::BagCount(r->cost_a()) >= r->num_a() && artifact::BagCount(r->cost_b()) >= r->num_b() &&
         artifact::BagCount(r->cost_c()) >= r->num_c();
}

bool PlayerItemUtils::CheckAllArtifactCanPromote() {
  for (const ItemPtr& a : GetActiveArtifact())
    if (ArtifactCanPromote(a->src)) return true;
  return false;
}

// Compares the filled skill fields with the skills the worn artifacts grant. One filled field and
// two granted skills give 1 < 2 and 1 < 3, so true; three filled fields give false however many
// skills are granted. Without a skill list nothing is filled, but the granted list is empty too,
// so 0 < 0 is false.
bool PlayerItemUtils::CanEquipArtifactSkill() {
  const Def::Role* role = MainRoleInfo();
  const auto* skills = hooks.fnMainRoleSkills ? hooks.fnMainRoleSkills() : nullptr;
  if (!role) return false;
  int32_t filled = 0;
  for (int32_t f : artifact::kSkillFields) {
    const bool held = skills && std::any_of(skills->begin(), skills->end(),
                                            [f](const SkillPtr& sk) { return sk && sk->src.field() == f; });
    // A skill sitting in a field counts only once the role's level has reached that field's limit.
    if (held && role->lvl() >= ItemFieldLimitConf::Instance().Find(f)) ++filled;
  }
  const auto list = GetActiveArtifactSkill();
  return list && filled < int32_t(list->size()) && filled < artifact::kSkillSlots;
}

// No value and an empty list differ. No value means there is no role, or some worn artifact has no
// usable table data, which voids the whole result. A skill that the role's list lacks is just left
// out, so the list can be shorter than the number of worn artifacts.
std::optional<std::vector<PlayerItemUtils::SkillPtr>> PlayerItemUtils::GetActiveArtifactSkill() {
  const Def::Role* role = MainRoleInfo();
  if (!role) return std::nullopt;
  const auto* skills = hooks.fnMainRoleSkills ? hooks.fnMainRoleSkills() : nullptr;
  std::vector<SkillPtr> out;
  for (const ItemPtr& a : GetActiveArtifact()) {
    auto row = artifact::LevelRow(a->src.idx(), a->src.lvl());
    // A level without a row falls back one step, and no further: level 7 without a row reads level
    // 6. The subtraction is done in 64 bits and clamped, so the lowest int32 cannot overflow.
    if (!row) row = artifact::LevelRow(a->src.idx(), GameUtils::ClampToInt32(int64_t{a->src.lvl()} - 1));
    if (!row) return std::nullopt;
    const std::optional<int32_t> sk = artifact::SkillOf(*row, role->cls());
    if (!sk || !ItemProMgr::Instance().Find(*sk)) return std::nullopt;
    if (skills)
      for (const SkillPtr& s : *skills)
        if (s && s->src.idx() == *sk) {
          // Stopping at the first match keeps it to one entry per artifact, which
          // CanEquipArtifactSkill relies on when it uses the size as a count.
          out.push_back(s);
          break;
        }
  }
  return out;
}

// Goes through the table, not the role's items, and reads each artifact at level 1. An artifact
// without a level row or without a skill for the role's class drops out alone, whereas in
// GetActiveArtifactSkill it would void the result.
std::vector<int32_t> PlayerItemUtils::GetAllArtifactSkillIdx() {
  std::vector<int32_t> out;
  const Def::Role* role = MainRoleInfo();
  if (!role) return out;
  for (const auto& r : artifact::Rows())
    if (const auto lv = artifact::LevelRow(r->idx(), 1))
      if (const auto sk = artifact::SkillOf(*lv, role->cls())) out.push_back(*sk);
  return out;
}

bool PlayerItemUtils::CanUnlockArtifact() {
  const ItemPackage* bag = ItemPackage::Cur();
  if (!bag) return false;
  for (const auto& r : artifact::Rows())
    for (const ItemPtr& i : bag->GetItemsOfSubClass(artifact::kSubclass))
      if (i->src.idx() == r->idx()) {
        // Only the first bag entry of this idx decides. If its field is not 0, the break moves on
        // to the next table row without looking at further entries of the same idx.
        if (i->src.field() == 0) return true;
        break;
      }
  return false;
}

// The quest's end_arg_b is the number of sub-quests, which follow it directly by idx: quest 500
// with 3 checks 501, 502 and 503. All must pass. A count below 1 passes at once, while a sub-quest
// that cannot be read fails the whole check.
bool PlayerItemUtils::checkArtifactQuest(const Config::QuestDetail::Item* item, const Config::ItemBase::Item* mItmBase) {
  const Def::Role* role = MainRoleInfo();
  if (!role || !item) return false;
  const int32_t subs = item->end_arg_b();
  if (subs < 1) return true;
  for (int32_t i = 1; i <= subs; ++i) {
    const int32_t subIdx = GameUtils::ClampToInt32(int64_t{item->idx()} + i);
    const QuestRow sub = hooks.fnGetQuestDetailConf ? hooks.fnGetQuestDetailConf(subIdx) : nullptr;
    if (!sub) return false;
    const int32_t need = sub->end_arg_b();
    bool pass = false;
    switch (sub->end_evt()) {
      case Def::EVENT_ROLE_LEVEL_SET: pass = role->lvl() >= need; break;
      case Def::EVENT_ROLE_COMBAT_SET: pass = role->combat() >= need; break;
      case Def::EVENT_ITEM_DEL: {
        const auto arg = hooks.fnRoleQuestArg ? hooks.fnRoleQuestArg(subIdx) : std::nullopt;
        // Without a recorded argument the progress counts as none, so only a need below 1 is met.
        pass = arg ? *arg >= need : need < 1;
        break;
      }
      case Def::EVENT_ITEM_ARTIFACT_UPGRADE: {
        // The artifact tested is the one whose idx lies 100 below the given row: row 350 asks for
        // a held artifact 250 at level need or higher. Without a row, or with an idx of 100 or
        // less, art stays below 1 and the step fails.
        const int64_t art = mItmBase ? int64_t{mItmBase->idx()} - 100 : 0;
        if (art >= 1)
          for (const ItemPtr& h : artifact::Held())
            if (h->src.idx() == art && h->src.lvl() >= need) pass = true;
        break;
      }
      case Def::EVENT_SCENE_PASS: pass = hooks.fnScenePassed && hooks.fnScenePassed(sub->end_arg_a()); break;
      // An event not handled above fails as the first sub-quest but is passed over in later
      // positions.
      default: pass = i != 1; break;
    }
    if (!pass) return false;
  }
  return true;
}

// Returns the first order number at which quest and possession disagree, in either direction:
// quest met but artifact not held, or held with the quest unmet. If the quests of orders 0 and 1
// are met but only the first artifact is held, the result is 1. Since 0 is a valid order, -1
// stands for no disagreement.
int32_t PlayerItemUtils::GetErrorOfArtifact() {
  const auto rows = artifact::Rows();
  const std::vector<ItemPtr> held = artifact::Held();
  for (size_t n = 0; n < rows.size(); ++n) {
    const QuestRow q = hooks.fnGetArtifactQuestConfByOrder ? hooks.fnGetArtifactQuestConfByOrder(int32_t(n)) : nullptr;
    // An order without a quest row cannot be compared, so it never counts as a disagreement.
    if (!q) continue;
    const bool isHeld =
        std::any_of(held.begin(), held.end(), [&q](const ItemPtr& h) { return h->src.idx() == q->ed_arg_a(); });
    if (checkArtifactQuest(q.get(), rows[n].get()) != isHeld) return int32_t(n);
  }
  return -1;
}

// Reads the worn fields, not the bag. The index is the slot number counted from 1: for an artifact
// in field 2010, index 3 asks whether field 2013 holds exactly this rune.
bool PlayerItemUtils::HaveRunesInPackage(const Item* mItem, int32_t idx, int32_t index) {
  if (!MainRoleInfo() || !mItem) return false;
  const ItemPtr rune = artifact::WornIn(int64_t{mItem->src.field()} + index);
  return rune && rune->src.idx() == idx;
}

// Each slot that names a rune must have that very rune worn. The loop counts from 0 and slots from
// 1, hence k + 1; zeros are skipped in place so later slots keep their fields. Runes 11, 0, 13
// need 11 in field + 1 and 13 in field + 3. A row naming no runes gives true.
bool PlayerItemUtils::CanArtifactLevelUp(const Item* mItem) {
  if (!mItem) return false;
  const auto row = artifact::LevelRow(mItem->pro->idx(), mItem->src.lvl());
  if (!row) return false;
  for (size_t k = 0; k < row->runes_idx.size(); ++k)
    if (row->runes_idx[k] != 0 && !HaveRunesInPackage(mItem, row->runes_idx[k], int32_t(k) + 1)) return false;
  return true;
}

bool PlayerItemUtils::CanAllArtifactLevelUp() {
  for (const ItemPtr& a : GetActiveArtifact())
    if (CanArtifactLevelUp(a.get())) return true;
  return false;
}

bool PlayerItemUtils::HaveAndCanEquipRunesFromOneArtifact(const Item* mItem) {
  if (!mItem || !MainRoleInfo()) return false;
  const auto row = artifact::LevelRow(mItem->src.idx(), mItem->src.lvl());
  if (!row) return false;
  const std::vector<int32_t> runes = artifact::RuneList(*row);
  for (size_t p = 0; p < runes.size(); ++p)
    if (artifact::CanFill(*mItem, int32_t(p) + 1, runes[p])) return true;
  return false;
}

bool PlayerItemUtils::HaveAndCanEquipRunesFromAllArtifact() {
  for (const ItemPtr& a : GetActiveArtifact())
    if (HaveAndCanEquipRunesFromOneArtifact(a.get())) return true;
  return false;
}

bool PlayerItemUtils::HaveAndCanCombineRunesFromOneArtifact(const Item* mItem) {
  EquipmentList* worn = MainRoleEquipList();
  if (!mItem || !MainRoleInfo() || !worn) return false;
  const auto row = artifact::LevelRow(mItem->src.idx(), mItem->src.lvl());
  if (!row) return false;
  for (int32_t rune : artifact::RuneList(*row)) {
    const Config::ItemCombine::Item* rule = ItemCombineConfMgr::Instance().GetConfByDestItem(rune);
    // The worn test is made by rune idx alone, so the same rune worn in another artifact also
    // rules it out.
    if (rule && CheckRunesCombine(rule) == 1 && !worn->FindByIndex(rune)) return true;
  }
  return false;
}

bool PlayerItemUtils::HaveAndCanCombineRunesFromAllArtifact() {
  for (const ItemPtr& a : GetActiveArtifact())
    if (HaveAndCanCombineRunesFromOneArtifact(a.get())) return true;
  return false;
}

// Tests rune slot 2, which is runes_idx[1] in the table and the artifact's field + 2 among the
// worn items.
bool PlayerItemUtils::HaveAndCanEquipFirstRunesFromOneArtifact(const Item* mItem) {
  if (!mItem) return false;
  const auto row = artifact::LevelRow(mItem->src.idx(), mItem->src.lvl());
  // Slot N's rune is worn in the artifact's field + N, as every other rune rule reads the table.
  return row && row->runes_idx[1] != 0 && artifact::CanFill(*mItem, 2, row->runes_idx[1]);
}

// The same test for rune slot 3: runes_idx[2] and field + 3.
bool PlayerItemUtils::HaveAndCanEquipSecondRunesFromOneArtifact(const Item* mItem) {
  if (!mItem) return false;
  const auto row = artifact::LevelRow(mItem->src.idx(), mItem->src.lvl());
  return row && row->runes_idx[2] != 0 && artifact::CanFill(*mItem, 3, row->runes_idx[2]);
}

// The front entry is the worn artifact that comes earliest in the table, which need not be the
// table's first row.
bool PlayerItemUtils::HaveAndCanEquipRunesFromFirstArtifact() {
  const auto owned = GetActiveArtifact();
  return !owned.empty() && HaveAndCanEquipFirstRunesFromOneArtifact(owned.front().get());
}

bool PlayerItemUtils::HaveAndCanEquipSecondRunesFromFirstArtifact() {
  const auto owned = GetActiveArtifact();
  return !owned.empty() && HaveAndCanEquipSecondRunesFromOneArtifact(owned.front().get());
}

// Starts from the item's own attributes at its level and star, then adds those of the runes named
// by its level row. The worn fields are not read, so the sum is the same whether or not the runes
// are in place. A row without runes gives no value, not the bare base list.
std::optional<std::vector<EquipItemAttrValue>> PlayerItemUtils::GetEquipedRunesAttr(const Item* mItem) {
  if (!mItem) return std::nullopt;
  const auto row = artifact::LevelRow(mItem->src.idx(), mItem->src.lvl());
  if (!row) return std::nullopt;
  const std::vector<int32_t> runes = artifact::RuneList(*row);
  if (runes.empty()) return std::nullopt;
  const EquipItemProMgr& conf = EquipItemProMgr::Instance();
  const auto attr = conf.GetItemAttr(mItem->pro->attr_idx(), mItem->src.lvl());
  std::vector<EquipItemAttrValue> base =
      GetStarAndAttrValueList(attr.get(), conf.GetItemAttrByStarLvl(mItem->pro->attr_idx(), 0, mItem->src.star()));
  if (!MainRoleInfo()) return std::nullopt;
  for (int32_t rune : runes) {
    const ItemProMgr::Row runeRow = ItemProMgr::Instance().Find(rune);
    // A rune missing from the item table adds nothing, and the others still count.
    if (!runeRow) continue;
    const auto runeAttr = conf.GetItemAttr(runeRow->attr_idx(), 0);
    for (const EquipItemAttrValue& v : GetAttrValueList(runeAttr.get()))
      for (EquipItemAttrValue& b : base)
        if (b.t == v.t) b.v = GameUtils::ClampToInt32(int64_t{b.v} + v.v);
  }
  return base;
}
