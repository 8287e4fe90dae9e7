// The gem socket rules of the main role.
#include <algorithm>
#include <limits>

#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "item/EquipmentList.h"
#include "item/GemItem.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "core/GameUtils.h"
#include "item/GemItemProMgr.h"
#include "item/PlayerItemUtils.h"

namespace {
namespace gemrules {

using Status = GemItem::eGemStatus;

// Field numbers come from the caller and the server: computed in 64 bits, kept in range.

int32_t RoleLevel() {
  // Without a role the level reads as 0, so a rule that asks for level 1 or more is not met.
  const Def::Role* role = PlayerItemUtils::MainRoleInfo();
  return role ? role->lvl() : 0;
}

std::optional<GemEmbedRule> RuleOf(int32_t socketField) { return PlayerItemUtils::GemEmbedRuleOf(socketField); }

// A missing hook and a missing counter both read as 0, which the socket rules take as not
// unlocked.
int32_t Counter(int32_t type) {
  const auto& h = PlayerItemUtils::hooks;
  const std::optional<int32_t> v = h.fnMainRoleCounter ? h.fnMainRoleCounter(type) : std::nullopt;
  return v.value_or(0);
}

// Null stands for an empty socket, and also for a field whose item is not a gem, because the cast
// fails.
std::shared_ptr<GemItem> SocketGem(int32_t socketField) {
  EquipmentList* worn = PlayerItemUtils::MainRoleEquipList();
  return worn ? std::dynamic_pointer_cast<GemItem>(worn->GetEquipByField(socketField)) : nullptr;
}

std::vector<ItemPtr> BagGems() {
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetGemListForPackage() : std::vector<ItemPtr>{};
}

// Better means the same subclass and a strictly higher rank; a gem of equal rank gives no reason
// to swap.
bool BagHasBetter(const Item& than) {
  for (const ItemPtr& g : BagGems())
    if (g->pro->subclass() == than.pro->subclass() && g->pro->rank() > than.pro->rank()) return true;
  return false;
}

bool BagHasType(int32_t type) {
  for (const ItemPtr& g : BagGems())
    if (g->pro->subclass() == type) return true;
  return false;
}

}  // namespace gemrules
}  // namespace

// The socket field packs the equip field and the slot: equip field 3, slot 2 gives 1000 + 30 + 2 =
// 1032. Slots must stay within 1 to 9, or the number runs into that of a neighbouring equip field.
// A slot below 1 is only logged, and the number is still computed and returned.
int32_t PlayerItemUtils::GetGemEqipFiled(int32_t equipField, int32_t gemSlotIdx) {
  if (gemSlotIdx < 1) LogMgr::LogError(LogMgr::LOG_DEBUG, " GetGemEqipFiled " + std::to_string(gemSlotIdx));
  return GameUtils::ClampToInt32(int64_t{1000} + int64_t{equipField} * 10 + gemSlotIdx);
}

// The same packing on another base, giving the counter that records a slot as unlocked: equip
// field 3, slot 2 is 8032.
int32_t PlayerItemUtils::GetGemUnlockField(int32_t equipField, int32_t gemSlotIdx) {
  return GameUtils::ClampToInt32(int64_t{8000} + int64_t{equipField} * 10 + gemSlotIdx);
}

// A filled socket accepts only a gem of the same subclass and higher rank, so rank 4 over rank 3
// gives EQUIP and rank 3 over rank 3 gives OTHER. For a filled socket the embed rule is not
// consulted. An empty one needs a rule, the role level, the matching subclass and an open slot.
GemItem::eGemStatus PlayerItemUtils::GetGemItemStatus(const GemItem* git, int32_t equipField, int32_t gemSlotIdx) {
  using gemrules::Status;
  if (!git || !MainRoleInfo()) return Status::NONE;
  const int32_t socket = GetGemEqipFiled(equipField, gemSlotIdx);
  if (auto cur = gemrules::SocketGem(socket)) {
    if (git->pro->subclass() == cur->pro->subclass() && git->pro->rank() > cur->pro->rank()) return Status::EQUIP;
  } else if (auto rule = gemrules::RuleOf(socket)) {
    // A rule with cost 0 has nothing to unlock, so its slot is open without a counter.
    const bool open = rule->cost == 0 || gemrules::Counter(GetGemUnlockField(equipField, gemSlotIdx)) > 0;
    if (gemrules::RoleLevel() >= rule->lvl && git->pro->subclass() == rule->type && open) return Status::EQUIP;
  }
  return Status::OTHER;
}

// equipIdx is a position in arGemEquipFields, not a field number. If it is out of range the gem
// keeps its old status and tip; otherwise both are rewritten. The first slot that accepts the gem
// settles it.
void PlayerItemUtils::UpdateGemItemStatus(GemItem* git, int32_t equipIdx) {
  const auto& fields = ItemDef::arGemEquipFields;
  if (!git || equipIdx < 0 || size_t(equipIdx) >= fields.size()) return;
  for (int32_t s = 1; s <= ItemDef::nEquipGemsNumber; ++s)
    if (GetGemItemStatus(git, fields[size_t(equipIdx)], s) == gemrules::Status::EQUIP) {
      git->gemStatus = gemrules::Status::EQUIP;
      git->gemTip = GameLang::GetText(469);
      return;
    }
  // Clears what an earlier call may have left on the same gem object.
  git->gemStatus = gemrules::Status::OTHER;
  git->gemTip.clear();
}

// Looks for one bag entry of the same subclass and rank with a stack of at least two. A gem at the
// top rank is refused before the bag is read.
bool PlayerItemUtils::CheckEquipedGemIsCanLevelUp(const Item* it) {
  if (!it || it->pro->rank() >= ItemDef::nGemMaxLevel()) return false;
  for (const ItemPtr& g : gemrules::BagGems())
    if (g->pro->subclass() == it->pro->subclass() && g->pro->rank() == it->pro->rank() && g->src.stack() > 1)
      return true;
  return false;
}

// Only this item's own stack is measured against the amount in the rule; other bag entries of the
// same idx are not added.
bool PlayerItemUtils::CheckGemItemCanCombine(const Item* it) {
  if (!it) return false;
  const Config::ItemCombine::Item* rule = ItemCombineConfMgr::Instance().GetConfBySrcItem(it->src.idx());
  return rule && it->src.stack() >= rule->num_a();
}

bool PlayerItemUtils::CheckEquipGemCanMount(int32_t equipField, int32_t pos) {
  const auto cur = gemrules::SocketGem(GetGemEqipFiled(equipField, pos));
  return CheckEquipGemCanMount(cur.get(), equipField, pos);
}

// A null gem stands for an empty socket, which is how the overload above passes it. With a gem
// present only a better one in the bag matters, and the socket's rule is not read.
bool PlayerItemUtils::CheckEquipGemCanMount(const GemItem* itm, int32_t equipField, int32_t pos) {
  if (!MainRoleInfo()) return false;
  if (itm) return gemrules::BagHasBetter(*itm);
  const auto rule = gemrules::RuleOf(GetGemEqipFiled(equipField, pos));
  return rule && gemrules::RoleLevel() >= rule->lvl && gemrules::BagHasType(rule->type);
}

// True only while there is still something to open: a slot already unlocked or one with cost 0
// answers false, even when the role's level is high enough.
bool PlayerItemUtils::CheckEquipGemSlotCanOpen(int32_t equipField, int32_t gemSlotIdx) {
  if (!MainRoleInfo() || gemrules::Counter(GetGemUnlockField(equipField, gemSlotIdx)) > 0) return false;
  const auto rule = gemrules::RuleOf(GetGemEqipFiled(equipField, gemSlotIdx));
  return rule && rule->cost != 0 && gemrules::RoleLevel() >= rule->lvl;
}

// Answers true at the first slot where something can be done: opening it, levelling its gem, or
// mounting one. cur may be null here; the mount check accepts that, while the level check is
// guarded.
bool PlayerItemUtils::EquipGemCanOper(int32_t equipField) {
  if (!MainRoleInfo()) return false;
  for (int32_t s = 1; s <= ItemDef::nEquipGemsNumber; ++s) {
    if (CheckEquipGemSlotCanOpen(equipField, s)) return true;
    const auto cur = gemrules::SocketGem(GetGemEqipFiled(equipField, s));
    if (cur && CheckEquipedGemIsCanLevelUp(cur.get())) return true;
    if (CheckEquipGemCanMount(cur.get(), equipField, s)) return true;
  }
  return false;
}

std::vector<ItemPtr> PlayerItemUtils::GetGemItemInPackage(int32_t) {
  if (!MainRoleInfo()) return {};
  return gemrules::BagGems();
}

// Copies the row into a value, so the result does not depend on the table staying in place. No row
// means the field has no rule.
std::optional<GemEmbedRule> PlayerItemUtils::GemEmbedRuleOf(int32_t socketField) {
  const Config::GemEmbed::Item* r = GemItemProMgr::Instance().GetGemEmbedMountRule(socketField);
  return r ? std::optional<GemEmbedRule>(GemEmbedRule{r->field(), r->type(), r->lvl(), r->cost()}) : std::nullopt;
}

bool PlayerItemUtils::CanMount(const EquipItem*, const GemEmbedRule* mount_rule) {
  if (!MainRoleInfo() || !mount_rule) return false;
  const auto cur = gemrules::SocketGem(mount_rule->field);
  // With the socket empty, having some gem in the bag is enough.
  if (!cur) return !gemrules::BagGems().empty();
  bool better = false;
  for (const ItemPtr& g : gemrules::BagGems())
    if (g->pro->rank() > cur->pro->rank()) {
      better = true;
      break;
    }
  const Config::ItemCombine::Item* rule = ItemCombineConfMgr::Instance().GetConfBySrcItem(cur->src.idx());
  // Combining counts only if the item built from the rule's idx really is a gem. Otherwise the
  // answer rests on the rank comparison alone.
  if (rule && std::dynamic_pointer_cast<GemItem>(Item::CreateTempItem(rule->idx(), 1))) {
    // CheckCombineRule needs a place to write to, but the value is not used here.
    int32_t shortIdx = 0;
    return CheckCombineRule(rule, shortIdx) || better;
  }
  return better;
}

bool PlayerItemUtils::EquipCanMount(int32_t, std::string& reason) {
  reason.clear();
  return false;
}
