// The card-atlas rules of the main role.
#include <algorithm>
#include <limits>

#include "data/CounterConf.h"
#include "item/DungeonConf.h"
#include "item/ItemContainer.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "core/GameUtils.h"
#include "item/PlayerItemUtils.h"
#include "item/PlayerItemUtilsDetail.h"

namespace {
namespace atlas {

// The scene and active counters are base numbers to which the atlas idx is added, so atlas 3 reads
// its scene from counter 10011003. The refresh counter is used as it stands.
constexpr int32_t kSceneCounter = 10011000, kActiveCounter = 9300, kRefreshCounter = 17201;
constexpr int32_t kBitsCounter = 10010000, kRefreshCost = 520006, kFreeRefresh = 520005;


// No value means that there is no hook, no role or no such counter. The callers below turn that
// into 0 or false, so nothing reads as unlocked before the role is there.
std::optional<int32_t> Counter(int64_t type) {
  const auto& h = PlayerItemUtils::hooks;
  if (!h.fnMainRoleCounter || !PlayerItemUtils::MainRoleInfo()) return std::nullopt;
  return h.fnMainRoleCounter(GameUtils::ClampToInt32(type));
}

using Slot = DungeonConf::CardSlot;

// Group rows share the holder's table, so a list kept past a redelivery stays valid.
std::vector<PlayerItemUtils::AtlasGroupRow> GroupsOf(int32_t atlasIdx) {
  const DungeonConf& conf = DungeonConf::Instance();
  std::vector<PlayerItemUtils::AtlasGroupRow> out;
  // Each entry shares ownership of the whole table while pointing at one row.
  for (const auto* r : conf.GetAtlasGropItemListByAtlasIdx(atlasIdx)) out.emplace_back(conf.mAtlasGroup(), r);
  return out;
}

// A slot with card 0 is empty and is skipped, so no item is made for it.
void AppendCards(ItemContainer& to, const Config::AtlasGroup::Item& g) {
  for (const Slot& s : DungeonConf::Slots(g))
    if (s.card != 0) to.AppendItem(Item::CreateTempItem(s.card, s.num), false);
}

using itemrules::BagCount;

}  // namespace atlas
}  // namespace

bool PlayerItemUtils::GetAtlasUnlockStatus(int32_t atlasIdx) { return GetCurAtlasSceneID(atlasIdx) > 0; }

int32_t PlayerItemUtils::GetCurAtlasSceneID(int32_t atlasIdx) {
  return atlas::Counter(int64_t{atlas::kSceneCounter} + atlasIdx).value_or(0);
}

// Keeps the order of the table; without a table the list is empty.
std::vector<int32_t> PlayerItemUtils::GetUnlockAtlas() {
  std::vector<int32_t> out;
  if (const auto& t = DungeonConf::Instance().mAtlasBase)
    for (const auto& r : t->item())
      if (GetAtlasUnlockStatus(r.idx())) out.push_back(r.idx());
  return out;
}

std::string PlayerItemUtils::GetAtlasNameByIdx(int32_t idx) {
  return DungeonConf::Instance().GetAtlasNameByIdx(idx);
}

int32_t PlayerItemUtils::GetAtlasRefreshCost() { return CounterConf::Instance().GetCounterValue(atlas::kRefreshCost, 0); }
int32_t PlayerItemUtils::GetAtlasFreeRefreshNum() {
  return CounterConf::Instance().GetCounterValue(atlas::kFreeRefresh, 0);
}
int32_t PlayerItemUtils::GetAtlasCurRefreshNum() { return atlas::Counter(atlas::kRefreshCounter).value_or(0); }

int32_t PlayerItemUtils::GetAtlasGroupActiveNum(int32_t atlasIdx) {
  return atlas::Counter(int64_t{atlas::kActiveCounter} + atlasIdx).value_or(0);
}

// Each atlas has two 32-bit counters for up to 64 groups. Groups 1 to 32 use the odd one and 33 to
// 64 the even one before it. For atlas 2, group 3 is bit 2 of counter 10010005 and group 35 is bit
// 2 of counter 10010004. Other group numbers are refused, as they would alias bits of these
// groups.
bool PlayerItemUtils::GetAtlasGroupUnlockStatus(int32_t atlasIdx, int32_t g) {
  if (g < 1 || g > 64) return false;
  const int64_t type = int64_t{atlas::kBitsCounter} + 2 * int64_t{atlasIdx} + (g <= 32 ? 1 : 0);
  const std::optional<int32_t> bits = atlas::Counter(type);
  // The cast to unsigned matters for groups 32 and 64: their flag is the sign bit, and the shift
  // must not depend on a negative value.
  return bits && ((uint32_t(*bits) >> uint32_t((g - 1) % 32)) & 1u) != 0;
}

// One missing card is enough to refuse. Empty slots are passed over, so a group whose slots are
// all empty counts as ready.
bool PlayerItemUtils::CheckAtlasGroupItemCanActive(int32_t atlasIdx, int32_t groupItemIdx) {
  const Config::AtlasGroup::Item* g = DungeonConf::Instance().GetAtlasGropItemByIdx(atlasIdx, groupItemIdx);
  if (!g) return false;
  for (const atlas::Slot& s : DungeonConf::Slots(*g))
    if (s.card != 0 && (!ItemProMgr::Instance().Find(s.card) || atlas::BagCount(s.card) < 1)) return false;
  return true;
}

// Both containers are emptied first, so earlier contents are lost. Cards of an unlocked group go
// into both, which makes cnAlready a part of cnTotal and not its remainder.
void PlayerItemUtils::GetRelatedCardListByAtlasIdx(int32_t atlasIdx, ItemContainer& cnTotal, ItemContainer& cnAlready) {
  cnTotal.Clear();
  cnAlready.Clear();
  for (const AtlasGroupRow& g : atlas::GroupsOf(atlasIdx)) {
    if (!g) continue;
    atlas::AppendCards(cnTotal, *g);
    if (GetAtlasGroupUnlockStatus(atlasIdx, g->idx())) atlas::AppendCards(cnAlready, *g);
  }
}

// Holds the cards of the groups still locked. The pointer is never null; with nothing needed the
// container is empty.
std::shared_ptr<ItemContainer> PlayerItemUtils::GetNeededCardListByAtlasIdx(int32_t atlasIdx) {
  auto out = std::make_shared<ItemContainer>();
  for (const AtlasGroupRow& g : atlas::GroupsOf(atlasIdx))
    if (g && !GetAtlasGroupUnlockStatus(atlasIdx, g->idx())) atlas::AppendCards(*out, *g);
  return out;
}

AtlasCardNum PlayerItemUtils::GetNeedAtlasCardNum(int32_t idx) {
  AtlasCardNum out;
  // Zero marks an empty slot in the table, so searching for it would count the empty slots as a
  // card.
  if (idx == 0) return out;
  // Sums run over the groups of all atlases, in 64 bits, and are clamped at the end. A card wanted
  // twice in an active group and three times in a locked one gives totalneed 5 and used 2.
  int64_t total = 0, used = 0;
  if (const auto& t = DungeonConf::Instance().mAtlasGroup())
    for (const Config::AtlasGroup::Item& g : t->item()) {
      const bool active = GetAtlasGroupUnlockStatus(g.atlas_idx(), g.idx());
      for (const atlas::Slot& s : DungeonConf::Slots(g))
        if (s.card == idx) {
          total += s.num;
          if (active) used += s.num;
        }
    }
  out.totalneed = GameUtils::ClampToInt32(total);
  out.used = GameUtils::ClampToInt32(used);
  out.have = atlas::BagCount(idx);
  return out;
}
