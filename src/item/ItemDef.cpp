/*
 * Turns ranks, qualities, attribute types and gem subclasses into the colours and texts shown to
 * the player. Name lists are read from GameLang once, kept in one static record and handed out by
 * reference until ResetNames drops them. Equipment ranks first pass through a mapping to a show
 * rank, which then picks the colour. Single texts, such as attribute and gem names, are fetched
 * anew on each call and need no reset.
 */
#include "item/ItemDef.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "item/ItemProMgr.h"

namespace {

struct NameLists {
  // An unset slot means not read yet, which an empty vector could not tell apart from a list that
  // was read.
  std::optional<std::vector<std::string>> equip, jewelry, dungeon, quality, weapon;
};
NameLists& Names() {
  static NameLists n;
  return n;
}

const std::vector<std::string>& Lazy(std::optional<std::vector<std::string>>& slot, std::initializer_list<int> texts,
                                     bool leadingEmpty = false) {
  if (!slot) {
    slot.emplace();
    // Fills position 0, so that a list whose values start at 1 can be indexed by the value itself.
    if (leadingEmpty) slot->push_back({});
    for (int t : texts) slot->push_back(GameLang::GetText(t));
  }
  return *slot;
}

}  // namespace

const std::vector<std::string>& ItemDef::arEquipFieldName() { return Lazy(Names().equip, {492, 493, 494, 495, 496}); }
const std::vector<std::string>& ItemDef::arjewelryRanks() { return Lazy(Names().jewelry, {497, 498, 499, 500}); }
const std::vector<std::string>& ItemDef::dungeonItemRanks() { return Lazy(Names().dungeon, {502, 503, 504, 505, 506}); }
const std::vector<std::string>& ItemDef::arWeaponQualityNames() {
  return Lazy(Names().quality, {507, 508, 509, 510, 511}, true);
}
const std::vector<std::string>& ItemDef::arWeaponRanks() { return Lazy(Names().weapon, {514, 515}); }
// Destroys the vectors behind references handed out earlier, so callers must not keep such a
// reference across a reset.
void ItemDef::ResetNames() { Names() = NameLists{}; }

engine::Color ItemDef::RankToColor(int32_t nRank) {
  switch (nRank) {
    case 2: return {0, 1, 0, 1};
    case 3: return {0, 0.8117647f, 1, 1};
    case 4: return {1, 0, 1, 1};
    case 5: return {1, 0.6f, 0, 1};
    case 6: return {1, 0, 0, 1};
    case 7: return {0.99607843f, 0.99607843f, 0, 1};
    default: return {1, 1, 1, 1};
  }
}

std::string ItemDef::RankToHecColor(int32_t nRank) {
  const engine::Color c = RankToColor(nRank);
  // Clamping holds each channel to two digits, so eight digits and the terminator fill buf
  // exactly. Rank 3 gives 00CFFFFF, as 0.8117647 * 255 rounds to 207, and rank 5 gives FF9900FF.
  auto b = [](float v) { return unsigned(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  char buf[9];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
  return buf;
}

engine::Color ItemDef::QualityToColor(int32_t nQuality) {
  switch (nQuality) {
    case 2: return {1, 1, 0.7f, 1};
    case 3: return {1, 1, 0.4f, 1};
    case 4: return {1, 0.8f, 0.15f, 1};
    case 5: return {1, 0.6f, 0, 1};
    default: return {1, 1, 1, 1};
  }
}

std::string ItemDef::QualityToString(int32_t q) {
  // The bound matches the six entries of the quality list: 0 is the blank one, 1 reads text 507
  // and 5 reads text 511.
  if (q < 0 || q > 5) return {};
  return arWeaponQualityNames()[size_t(q)];
}

// The steps end at 2, 5 and 9, and EquipItemRankToPlus counts upwards from the same steps, so both
// must change together. Rank 7 gives show rank 3 here and plus 2 there; rank 10 gives 4 and 1.
int32_t ItemDef::EquipItemRankToShowRank(int32_t rank) {
  if (rank == 0) return 0;
  if (rank < 3) return 1;
  if (rank <= 5) return 2;
  if (rank <= 9) return 3;
  return 4;
}

int32_t ItemDef::EquipItemRankToPlus(int32_t rank) {
  if (rank < 3) return rank;
  if (rank <= 5) return rank - 2;
  if (rank <= 9) return rank - 5;
  return rank - 9;
}

engine::Color ItemDef::EquipItemRankToColor(int32_t rank) { return RankToColor(EquipItemRankToShowRank(rank)); }

std::string ItemDef::ItemAttrTypeToString(int32_t t) {
  // Position 0 is a filler for the types that start at 1. Types 3 and 4 read 479 and 478, so the
  // ids cannot be computed from the type.
  static const int kTexts[] = {0, 476, 477, 479, 478, 480, 481, 482, 483, 484, 485};
  if (t < 1 || t > 10) return {};
  return GameLang::GetText(kTexts[t]);
}

namespace {
std::string Gem(int32_t scl, const int (&texts)[7]) {
  // Pairs with texts by position, so both arrays must keep the same order. Subclass 46 is absent,
  // as Item::ParsePB builds an AtlasItem from it; 47 is therefore at position 6.
  static const int kSub[] = {40, 41, 42, 43, 44, 45, 47};
  for (int i = 0; i < 7; ++i)
    if (kSub[i] == scl) return GameLang::GetText(texts[i]);
  return "INVALID_GEM_TYPE";
}
}  // namespace

std::string ItemDef::GemTypeToString(int32_t subclass) {
  static const int kT[7] = {486, 487, 488, 489, 490, 1155, 1156};
  return Gem(subclass, kT);
}

std::string ItemDef::GemTypeToString2(int32_t subclass) {
  static const int kT[7] = {1148, 1149, 1150, 1151, 1152, 1153, 1154};
  return Gem(subclass, kT);
}

std::string ItemDef::ItemCostToString(int32_t item_index, int32_t item_num) {
  auto row = ItemProMgr::Instance().Find(item_index);
  try {
    if (row) return TextFormat::Format("{0}x{1}", row->name(), item_num);
    return TextFormat::Format(GameLang::GetText(475), item_num);
  } catch (const std::exception&) {
    // Reached when formatting throws, with or without a row; the count is then appended to the raw
    // text, so the amount still shows.
    return GameLang::GetText(475) + std::to_string(item_num);
  }
}

int32_t ItemDef::nGemMaxLevel() { return CounterConf::Instance().GetCounterValue(501320, 0); }
