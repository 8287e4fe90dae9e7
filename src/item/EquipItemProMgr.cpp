/*
 * Answers which attributes, costs and model suffixes equipment has at a given level, star or tier.
 * Each setter takes over a delivered table and regroups its rows into a map of raw row pointers,
 * so the table must be held as long as the map. Level queries go from attr_idx to a group and on
 * to one of its lists, where LerpList makes a fresh record for levels between two rows. Most other
 * lookups return pointers into the tables, which end with the next delivery. Suit texts show how
 * far a tier rises above the one before it.
 */
#include "item/EquipItemProMgr.h"

#include <algorithm>
#include <limits>

#include "core/ConfTextRows.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "item/Item.h"
#include "item/ItemDef.h"
#include "item/PlayerItemUtils.h"

namespace {

using AttrRow = Config::ItemAttr::Item;

// Saturates at the ends of the 32-bit range, where a plain cast would wrap to an unrelated value.
int32_t Clamp32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// lower + (upper - lower) * (lvl - lower lvl) / (upper lvl - lower lvl); a product of two
// 32-bit differences needs 64 bits.
int32_t Lerp(int32_t lo, int32_t hi, int32_t l, int32_t lvlLo, int32_t lvlHi) {
  // The division truncates toward zero: from 10 at level 1 to 5 at level 4, level 2 gives 10 + (-5
  // * 1) / 3 = 9. Two equal levels would divide by zero, so the lower value stands for both.
  const int64_t span = int64_t(lvlHi) - lvlLo;
  if (span == 0) return lo;
  return Clamp32(int64_t(lo) + (int64_t(hi) - lo) * (int64_t(l) - lvlLo) / span);
}

// The format comes from the language texts, so it may not fit the two arguments. If formatting
// throws, the raw text is logged with both numbers behind it and the lookup that warned carries
// on.
void Warn(int text, int32_t attr_idx, int32_t lvl) {
  std::string fmt = GameLang::GetText(text);
  std::string line;
  try {
    line = TextFormat::Format(fmt, attr_idx, lvl);
  } catch (const std::exception&) {
    line = fmt + " " + std::to_string(attr_idx) + " " + std::to_string(lvl);
  }
  LogMgr::LogWarning(LogMgr::LOG_FUNCTION, line);
}

}  // namespace

// ---- display records ----

std::string EquipItemAttrValue::FormatValue() const {
  // Code 9 is stored in hundredths of a percent, so 1250 is formatted as 12.5 before the percent
  // sign. The other codes are plain integers.
  if (t == 9) return TextFormat::Format("{0:f2}%", v * 0.01);
  return std::to_string(v);
}

// In sFormat, {0} is the attribute name and {1} the formatted value; an empty sFormat takes the
// default. A code without a name or a format that throws gives an empty string, so callers need no
// handler.
std::string EquipItemAttrValue::FormatString(const std::string& sFormat) const {
  const std::string name = ItemDef::ItemAttrTypeToString(t);
  if (name.empty()) return {};
  try {
    return TextFormat::Format(sFormat.empty() ? std::string("+{0} {1}") : sFormat, name, FormatValue());
  } catch (const std::exception&) {
    return {};
  }
}

// ---- interpolation ----

int32_t EquipItemProMgr::AttrLerp(int32_t vmin, int32_t vmax, int32_t lvlmin, int32_t lvlmax, int32_t lvl) {
  // Levels outside the pair are not refused but follow the same line: 100 at level 10 and 200 at
  // level 20 give 250 at level 25. LerpList gives none in that case.
  if (lvl == lvlmin) return vmin;
  if (lvl == lvlmax) return vmax;
  return Lerp(vmin, vmax, lvl, lvlmin, lvlmax);
}

// Needs the rows in rising level order, as only neighbours are compared. With rows at 10 and 20
// holding hp 100 and 200, level 13 gets 100 + 100 * 3 / 10 = 130. A single row serves every level,
// but with two or more a level before the first or after the last gives none.
EquipItemProMgr::AttrPtr EquipItemProMgr::LerpList(const AttrList& list, int32_t lvl) {
  if (list.empty()) return nullptr;
  if (list.size() == 1) return PlayerItemUtils::ItemAttrClone(list[0]);
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    const AttrRow& a = *list[i];
    const AttrRow& b = *list[i + 1];
    if (!(a.lvl() <= lvl && lvl <= b.lvl())) continue;
    // An exact hit clones the whole row, including the fields the interpolation below leaves out.
    // Where two neighbours share the level, the earlier one is taken.
    if (lvl == a.lvl()) return PlayerItemUtils::ItemAttrClone(&a);
    if (lvl == b.lvl()) return PlayerItemUtils::ItemAttrClone(&b);
    // Only idx, lvl and the nine attributes are filled; type, star and the rest keep their
    // defaults. A further attribute column has to be added here too, or it reads as 0 between two
    // rows.
    auto r = std::make_shared<AttrRow>();
    r->set_idx(a.idx());
    r->set_lvl(lvl);
    r->set_hp(Lerp(a.hp(), b.hp(), lvl, a.lvl(), b.lvl()));
    r->set_atk(Lerp(a.atk(), b.atk(), lvl, a.lvl(), b.lvl()));
    r->set_atkdev(Lerp(a.atkdev(), b.atkdev(), lvl, a.lvl(), b.lvl()));
    r->set_def(Lerp(a.def(), b.def(), lvl, a.lvl(), b.lvl()));
    r->set_crir(Lerp(a.crir(), b.crir(), lvl, a.lvl(), b.lvl()));
    r->set_criv(Lerp(a.criv(), b.criv(), lvl, a.lvl(), b.lvl()));
    r->set_des(Lerp(a.des(), b.des(), lvl, a.lvl(), b.lvl()));
    r->set_damaddr(Lerp(a.damaddr(), b.damaddr(), lvl, a.lvl(), b.lvl()));
    r->set_damresist(Lerp(a.damresist(), b.damresist(), lvl, a.lvl(), b.lvl()));
    return r;
  }
  return nullptr;
}

// ---- groups ----

void EquipItemProMgr::SetEquipAttrConf(std::shared_ptr<const Config::ItemAttr> conf) {
  // The groups go first because their lists point into the old table, which the next assignment
  // may free. An empty pointer thus leaves neither groups nor table.
  mapItemAttr.clear();
  mAttrConf = std::move(conf);
  if (!mAttrConf) return;
  AttrGroupForEq* cur = nullptr;
  for (const AttrRow& row : mAttrConf->item()) {
    // The map is searched only when idx changes from one row to the next. Rows of one idx need not
    // stand together: a later run finds the same group again and appends to it.
    if (!cur || cur->idx != row.idx()) {
      cur = &mapItemAttr[row.idx()];
      cur->idx = row.idx();
    }
    switch (row.type()) {
      // Type 0 holds two kinds of rows: those with a level feed the strengthen interpolation,
      // those of level 0 are star rows. Mixing them would put level 0 entries into the list
      // LerpList walks.
      case 0: (row.lvl() != 0 ? cur->lstLvlAttr : cur->lstStarAttr).push_back(&row); break;
      case 1: cur->lstWeaponBaseAttr.push_back(&row); break;
      case 2: cur->lstWeaponExAttr.push_back(&row); break;
      case 3: cur->lstWingBaseAttr.push_back(&row); break;
      case 4: cur->lstAwakenAttr.push_back(&row); break;
      case 5: cur->lstWeaponExAttrOther.push_back(&row); break;
      case 10001: cur->lstWeaponAwakenAttr.push_back(&row); break;
      default: break;
    }
  }
}

// Rows are grouped by idx, cast to the int32_t the lookups take, and keep their table order within
// a group. That order decides which of several rows with the same level is found.
void EquipItemProMgr::SetUpgradeConf(std::shared_ptr<const Config::ItemUpgrade> conf) {
  mapUpgrade.clear();
  mUpgradeConf = std::move(conf);
  if (!mUpgradeConf) return;
  for (const auto& row : mUpgradeConf->item()) {
    auto& g = mapUpgrade[int32_t(row.idx())];
    g.idx = int32_t(row.idx());
    g.lstUpgrade.push_back(&row);
  }
}

// Grouped in the same way as the upgrade rows, with star as the value told apart inside a group.
void EquipItemProMgr::SetPromoteConf(std::shared_ptr<const Config::ItemPromote> conf) {
  mapPromote.clear();
  mPromoteConf = std::move(conf);
  if (!mPromoteConf) return;
  for (const auto& row : mPromoteConf->item()) {
    auto& g = mapPromote[int32_t(row.idx())];
    g.idx = int32_t(row.idx());
    g.lstPromote.push_back(&row);
  }
}

// The order inside a suit matters here: _PrevTier walks it backwards and expects num to rise.
void EquipItemProMgr::SetSuitConf(std::shared_ptr<const Config::ItemSet> conf) {
  mapSuit.clear();
  mSuitConf = std::move(conf);
  if (!mSuitConf) return;
  for (const auto& row : mSuitConf->item()) {
    auto& g = mapSuit[row.idx()];
    g.suitidx = row.idx();
    g.lstSuit.push_back(&row);
  }
}

void EquipItemProMgr::SetItemRandAttrConf(std::shared_ptr<const Config::ItemRandAttr> conf) {
  mapRandAttr.clear();
  mRandAttrConf = std::move(conf);
  if (!mRandAttrConf) return;
  for (const auto& row : mRandAttrConf->item()) {
    // try_emplace leaves an existing group alone, so a group's lvl and rank come from the first
    // row of its key and later rows only lengthen the list.
    auto [it, added] = mapRandAttr.try_emplace(RandAttrGroup::MapKeyFromLvlRank(row.field(), row.lvl(), row.idx()));
    if (added) {
      it->second.lvl = row.lvl();
      it->second.rank = row.rank();
    }
    it->second.lstRandAttr.push_back(&row);
  }
}

const EquipItemProMgr::RandAttrGroup* EquipItemProMgr::GetRandAttr(int32_t field, int32_t nLvl, int32_t nRank) const {
  auto it = mapRandAttr.find(RandAttrGroup::MapKeyFromLvlRank(field, nLvl, nRank));
  return it == mapRandAttr.end() ? nullptr : &it->second;
}

// The result is at least 1, even for an empty group or one whose maxima are all 0 or less, so it
// can serve as a divisor.
int32_t EquipItemProMgr::RandAttrGroup::GetMaxAttr() const {
  int32_t m = 1;
  for (const RandAttrRow* r : lstRandAttr) m = std::max(m, r->max());
  return m;
}

// A group can hold rows of several types, attributes and ranks; all three must match, and the
// first such row wins. A null group is accepted, so the result of GetRandAttr can be passed on
// untested.
const EquipItemProMgr::RandAttrRow* EquipItemProMgr::FilterRandAttrByTypeAttrRank(const RandAttrGroup* group,
                                                                                 int32_t nType, int32_t nAttr,
                                                                                 int32_t nRank) {
  if (!group) return nullptr;
  for (const RandAttrRow* r : group->lstRandAttr)
    if (r->type() == nType && r->attr() == nAttr && r->rank() == nRank) return r;
  return nullptr;
}

// The walk from the back returns the last row not above lvl. With an idx's rows in rising order at
// levels 1, 10 and 20, level 15 gets the row of 10; a level below the first gets none.
const Config::ItemWeaponEf::Item* EquipItemProMgr::GetWeaponEf(int32_t idx, int32_t lvl) const {
  if (!mWeaponEfConf) return nullptr;
  const auto& rows = mWeaponEfConf->item();
  for (int i = rows.size() - 1; i >= 0; --i)
    if (rows[i].idx() == idx && rows[i].lvl() <= lvl) return &rows[i];
  return nullptr;
}

// Gives the last row of the idx whatever its level, which is the highest one when the rows rise by
// level.
const Config::ItemWeaponEf::Item* EquipItemProMgr::GetWeaponItem(int32_t idx) const {
  if (!mWeaponEfConf) return nullptr;
  const auto& rows = mWeaponEfConf->item();
  for (int i = rows.size() - 1; i >= 0; --i)
    if (rows[i].idx() == idx) return &rows[i];
  return nullptr;
}

// The rate is stored in ten-thousandths: 2500 becomes 0.25. The level must match exactly, and one
// without a row gives 0 instead of falling back to a lower level.
float EquipItemProMgr::GetWeaponRecycleRateByLevel(int32_t lvl) const {
  if (!mWeaponFuseConf) return 0;
  for (const auto& row : mWeaponFuseConf->item())
    if (row.lvl() == lvl) return float(row.rate()) * 0.0001f;
  return 0;
}

// ---- model suffixes ----

EquipItemProMgr::EquipItemProMgr() { LoadModelConfs(); }

namespace {
// The lines of a text after its header; a missing text is logged with its file name.
template <class F>
void ReadLevelText(const char* sName, const char* sFile, size_t nMinCols, F&& onRow) {
  TextAssetPtr ta = ConfigMgr::Instance().GetConfigText(sName);
  if (!ta) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, sFile);
    return;
  }
  ConfTextRows::ForEachRow(ta->text, nMinCols, onRow);
}
}  // namespace

// Runs from the constructor, so ConfigMgr must be able to serve the texts by the time the manager
// is created. The lists are emptied first, hence a text that is missing leaves its list empty and
// the matching lookup returns none.
void EquipItemProMgr::LoadModelConfs() {
  using Cols = std::vector<std::string_view>;
  using ConfTextRows::IntOrZero;
  lstWeaponLvl.clear();
  lstWingLvl.clear();
  lstRideStar.clear();
  // The column minimum has to cover the highest index the callback reads, here c[6]. Columns are
  // views that do not own their characters, so the suffixes are copied into strings.
  ReadLevelText("WeaponLevel", "WeaponLevel.txt", 7, [&](const Cols& c) {
    lstWeaponLvl.push_back({IntOrZero(c[0]), IntOrZero(c[1]), std::string(c[2]), std::string(c[3]), std::string(c[4]),
                            std::string(c[5]), std::string(c[6])});
  });
  ReadLevelText("WingLevel", "WingLevel.txt", 2,
                [&](const Cols& c) { lstWingLvl.push_back({IntOrZero(c[0]), std::string(c[1])}); });
  ReadLevelText("RideLevel", "RideLevel.txt", 2,
                [&](const Cols& c) { lstRideStar.push_back({IntOrZero(c[0]), std::string(c[1])}); });
}

// Takes the last line of that class whose level is not above lvl, so the text must list each class
// in rising level order. The order of the classes among themselves does not matter.
const WeaponItemLevelConf* EquipItemProMgr::GetWeaponModelConfByLevel(int32_t cls, int32_t lvl) const {
  for (auto it = lstWeaponLvl.rbegin(); it != lstWeaponLvl.rend(); ++it)
    if (it->cls == cls && it->lvl <= lvl) return &*it;
  return nullptr;
}

// The same search without a class: with lines for levels 1 and 30, level 29 gets the first and
// level 30 the second.
const WingItemLevelConf* EquipItemProMgr::GetWingModelConfByLevel(int32_t lvl) const {
  for (auto it = lstWingLvl.rbegin(); it != lstWingLvl.rend(); ++it)
    if (it->lvl <= lvl) return &*it;
  return nullptr;
}

const RideStarEffConf* EquipItemProMgr::GetRideStarEff(int32_t star) const {
  for (auto it = lstRideStar.rbegin(); it != lstRideStar.rend(); ++it)
    if (it->star <= star) return &*it;
  return nullptr;
}

// ---- attribute lookups ----

using Group = EquipItemProMgr::AttrGroupForEq;
using AttrPtr = EquipItemProMgr::AttrPtr;

// This and the seven lookups below differ only in the list they interpolate. Each returns a record
// of its own, or none when the list is empty or does not span the level.
AttrPtr Group::GetAttrForLvl(int32_t lvl) const { return LerpList(lstLvlAttr, lvl); }
AttrPtr Group::GetAttr_StrengthenOnly(int32_t lvl) const { return LerpList(lstLvlAttr, lvl); }
AttrPtr Group::GetAttr_WeaponOtherOnly(int32_t lvl) const { return LerpList(lstWeaponExAttrOther, lvl); }
AttrPtr Group::GetWeaponBaseAttr(int32_t lvl) const { return LerpList(lstWeaponBaseAttr, lvl); }
AttrPtr Group::GetWeaponExtraAttr(int32_t lvl) const { return LerpList(lstWeaponExAttr, lvl); }
AttrPtr Group::GetWingBaseAttr(int32_t lvl) const { return LerpList(lstWingBaseAttr, lvl); }
AttrPtr Group::GetWingExtraAttr(int32_t lvl) const { return LerpList(lstWingExAttr, lvl); }
AttrPtr Group::GetAwakenExtraAttr(int32_t lvl) const { return LerpList(lstAwakenAttr, lvl); }

// Stars are matched exactly and never interpolated, and the pointer leads into the table itself,
// not to a copy.
const AttrRow* Group::GetAttrForStar(int32_t star) const {
  for (const AttrRow* r : lstStarAttr)
    if (r->star() == star) return r;
  return nullptr;
}

const AttrRow* Group::GetAttrForStarLvl(int32_t star, int32_t lvl) const {
  for (const AttrRow* r : lstStarAttr)
    if (r->star() == star && r->lvl() == lvl) return r;
  return nullptr;
}

// Each list was filled with rows of one type, so the hit is the first row of that type in the
// table. Types 0, 1 and 2 are kept in lists that are not searched here and give none.
const AttrRow* Group::GetAttrForType(int32_t type) const {
  for (const AttrList* l : {&lstAwakenAttr, &lstWingBaseAttr, &lstWingExAttr, &lstWeaponExAttrOther, &lstWeaponAwakenAttr})
    for (const AttrRow* r : *l)
      if (r->type() == type) return r;
  return nullptr;
}

// The argument is ignored: the caller gets a copy of the whole list, whatever the level.
EquipItemProMgr::AttrList Group::GetTheListOfWeaponOtherAttr(int32_t) const { return lstWeaponExAttrOther; }
EquipItemProMgr::AttrList Group::GetTheListOfWeaponAwakenAttr(int32_t) const { return lstWeaponAwakenAttr; }

// The last row in table order, which is the top level only if the rows rise. A null or empty list
// gives none.
const AttrRow* Group::GetConfigLastAttr(const AttrList* list) {
  return list && !list->empty() ? list->back() : nullptr;
}

const Group* EquipItemProMgr::GetEqAttrGroup(int32_t attr_idx) const {
  auto it = mapItemAttr.find(attr_idx);
  return it == mapItemAttr.end() ? nullptr : &it->second;
}

// An item without its table row is looked up under attr_idx 0, which gives none unless the table
// has a group of that number.
AttrPtr EquipItemProMgr::GetAttr(const Item& itm) const {
  return GetItemAttr(itm.pro ? itm.pro->attr_idx() : 0, itm.src.lvl());
}

// An unknown attr_idx is a silent none, while a known group that does not cover the level is also
// logged. Callers have to test the result in both cases.
AttrPtr EquipItemProMgr::GetItemAttr(int32_t attr_idx, int32_t lvl) const {
  const Group* g = GetEqAttrGroup(attr_idx);
  if (!g) return nullptr;
  AttrPtr r = g->GetAttrForLvl(lvl);
  if (!r) Warn(449, attr_idx, lvl);
  return r;
}

AttrPtr EquipItemProMgr::GetItemOtherAttr(int32_t attr_idx, int32_t lvl) const {
  const Group* g = GetEqAttrGroup(attr_idx);
  if (!g) return nullptr;
  AttrPtr r = g->GetAttr_WeaponOtherOnly(lvl);
  if (!r) Warn(449, attr_idx, lvl);
  return r;
}

// Gives none without a warning, even for a group that exists, unlike the extra attributes below.
AttrPtr EquipItemProMgr::GetWeaponUpgradeBaseAttr(int32_t attr_idx, int32_t lvl) const {
  const Group* g = GetEqAttrGroup(attr_idx);
  return g ? g->GetWeaponBaseAttr(lvl) : nullptr;
}

AttrPtr EquipItemProMgr::GetWeaponUpgradeExtraAttr(int32_t attr_idx, int32_t lvl) const {
  const Group* g = GetEqAttrGroup(attr_idx);
  if (!g) return nullptr;
  AttrPtr r = g->GetWeaponExtraAttr(lvl);
  if (!r) Warn(450, attr_idx, lvl);
  return r;
}

AttrPtr EquipItemProMgr::GetWingItemBaseAttr(int32_t attr_idx, int32_t lvl) const {
  const Group* g = GetEqAttrGroup(attr_idx);
  return g ? g->GetWingBaseAttr(lvl) : nullptr;
}

AttrPtr EquipItemProMgr::GetWingItemExtraAttr(int32_t attr_idx, int32_t lvl) const {
  const Group* g = GetEqAttrGroup(attr_idx);
  if (!g) return nullptr;
  AttrPtr r = g->GetWingExtraAttr(lvl);
  if (!r) Warn(451, attr_idx, lvl);
  return r;
}

AttrPtr EquipItemProMgr::GetAwakenItemAttr(int32_t attr_idx, int32_t lvl) const {
  const Group* g = GetEqAttrGroup(attr_idx);
  if (!g) return nullptr;
  AttrPtr r = g->GetAwakenExtraAttr(lvl);
  if (!r) Warn(451, attr_idx, lvl);
  return r;
}

const AttrRow* EquipItemProMgr::GetItemAttrByStar(int32_t attr_idx, int32_t star) const {
  const Group* g = GetEqAttrGroup(attr_idx);
  return g ? g->GetAttrForStar(star) : nullptr;
}

// The order of the last two arguments is level, star here but star, level in the group's method.
// Both are int32_t, so the compiler does not notice a swap.
const AttrRow* EquipItemProMgr::GetItemAttrByStarLvl(int32_t attr_idx, int32_t lvl, int32_t star) const {
  const Group* g = GetEqAttrGroup(attr_idx);
  return g ? g->GetAttrForStarLvl(star, lvl) : nullptr;
}

// The last argument is ignored; only the group and the type decide.
const AttrRow* EquipItemProMgr::GetItemAttrType(int32_t attr_idx, int32_t type, int32_t) const {
  const Group* g = GetEqAttrGroup(attr_idx);
  return g ? g->GetAttrForType(type) : nullptr;
}

// The list is copied but its elements still point into the attribute table, so the copy must not
// outlive the next SetEquipAttrConf. No group gives an empty list.
EquipItemProMgr::AttrList EquipItemProMgr::GetTheListWeaponOther(const Item& item) const {
  const Group* g = GetEqAttrGroup(item.pro ? item.pro->attr_idx() : 0);
  return g ? g->lstWeaponExAttrOther : AttrList{};
}

EquipItemProMgr::AttrList EquipItemProMgr::GetTheListWeaponAwaken(const Item& item) const {
  const Group* g = GetEqAttrGroup(item.pro ? item.pro->attr_idx() : 0);
  return g ? g->lstWeaponAwakenAttr : AttrList{};
}

// ---- upgrade, promote, suit ----

const Config::ItemUpgrade::Item* EquipItemProMgr::GetUpgradeConf(int32_t up_idx, int32_t lvl) const {
  auto it = mapUpgrade.find(up_idx);
  if (it == mapUpgrade.end()) return nullptr;
  for (const auto* r : it->second.lstUpgrade)
    if (r->lvl() == lvl) return r;
  return nullptr;
}

const Config::ItemUpgrade::Item* EquipItemProMgr::GetUpgradeConfByItem(const Item& it) const {
  return GetUpgradeConf(it.pro ? it.pro->up_idx() : 0, it.src.lvl());
}

const Config::ItemUpgrade::Item* EquipItemProMgr::GetUpgradeConfWithType(int32_t up_idx, int32_t lvl, int32_t nType) const {
  auto it = mapUpgrade.find(up_idx);
  if (it == mapUpgrade.end()) return nullptr;
  for (const auto* r : it->second.lstUpgrade)
    if (r->lvl() == lvl && r->type() == nType) return r;
  return nullptr;
}

// Points at the vector inside the map, so SetUpgradeConf ends it. An unknown up_idx gives null,
// not an empty list.
const std::vector<const Config::ItemUpgrade::Item*>* EquipItemProMgr::GetUpgradeConfList(int32_t up_idx) const {
  auto it = mapUpgrade.find(up_idx);
  return it == mapUpgrade.end() ? nullptr : &it->second.lstUpgrade;
}

// This search goes by the item's own idx instead of its up_idx, and compares the row's level with
// the item's quality.
const Config::ItemUpgrade::Item* EquipItemProMgr::GetEquipItemRankUpgradeConf(const Item& itm) const {
  return GetUpgradeConfWithType(itm.src.idx(), itm.src.quality(), 10);
}

const Config::ItemPromote::Item* EquipItemProMgr::GetPromoteConf(int32_t idx, int32_t star) const {
  auto it = mapPromote.find(idx);
  if (it == mapPromote.end()) return nullptr;
  for (const auto* r : it->second.lstPromote)
    if (r->star() == star) return r;
  return nullptr;
}

// Uses the item's own idx and star, so unlike GetUpgradeConfByItem it works without the item's
// table row.
const Config::ItemPromote::Item* EquipItemProMgr::GetPromoteConf(const Item& it) const {
  return GetPromoteConf(it.src.idx(), it.src.star());
}

const EquipItemProMgr::AttrGroupForSuit* EquipItemProMgr::GetSuitAttr(int32_t nSuitIdx) const {
  auto it = mapSuit.find(nSuitIdx);
  return it == mapSuit.end() ? nullptr : &it->second;
}

// Finds the nearest smaller tier: with tiers of 2, 4 and 6 pieces, 6 gives the row of 4. The tier
// of 2 has none before it and gets the zero row, so a difference against it is the full value and
// callers need no null test. That row is static, which keeps the reference valid.
const Config::ItemSet::Item& EquipItemProMgr::_PrevTier(const Config::ItemSet::Item& attrconf) const {
  static const Config::ItemSet::Item kZero;
  const AttrGroupForSuit* g = GetSuitAttr(attrconf.idx());
  if (!g) return kZero;
  for (auto r = g->lstSuit.rbegin(); r != g->lstSuit.rend(); ++r)
    if ((*r)->num() < attrconf.num()) return **r;
  return kZero;
}

namespace {
struct SuitAttr {
  int text;
  int32_t (Config::ItemSet::Item::*get)() const;
};
// The order counts: GetSuitAttrDesc stops at the first attribute that rises, and
// GetSuitAttrDescFightSoul writes them in this sequence.
constexpr SuitAttr kSuitAttrs[] = {
    {452, &Config::ItemSet::Item::atk}, {453, &Config::ItemSet::Item::hp},   {454, &Config::ItemSet::Item::def},
    {455, &Config::ItemSet::Item::crir}, {456, &Config::ItemSet::Item::criv}, {457, &Config::ItemSet::Item::des},
};

// A text that cannot be formatted is shown as it stands, without the number, instead of losing the
// whole description.
std::string Tier(int32_t num) {
  try {
    return TextFormat::Format(GameLang::GetText(458), num);
  } catch (const std::exception&) {
    return GameLang::GetText(458);
  }
}
}  // namespace

// Names at most one attribute, the first that is higher than in the previous tier. If atk stays at
// 100 while hp goes from 0 to 500, atk is passed over and hp is shown with 500. A null row or an
// unknown suit gives an empty string.
std::string EquipItemProMgr::GetSuitAttrDesc(const Config::ItemSet::Item* attrconf) const {
  if (!attrconf || !GetSuitAttr(attrconf->idx())) return {};
  const Config::ItemSet::Item& prev = _PrevTier(*attrconf);
  std::string mid;
  for (const SuitAttr& a : kSuitAttrs) {
    // Widened before subtracting, because the difference of two 32-bit values may not fit in 32
    // bits.
    const int64_t rise = int64_t((attrconf->*a.get)()) - (prev.*a.get)();
    if (rise > 0) {
      mid = GameLang::GetText(a.text) + std::to_string(rise);
      break;
    }
  }
  return Tier(attrconf->num()) + mid + attrconf->attr_desc();
}

// Lists every non-zero attribute of the tier, each with its difference from the previous tier, two
// to a line.
std::string EquipItemProMgr::GetSuitAttrDescFightSoul(const Config::ItemSet::Item* attrconf) const {
  if (!attrconf || !GetSuitAttr(attrconf->idx())) return {};
  const Config::ItemSet::Item& prev = _PrevTier(*attrconf);
  std::string parts;
  int written = 0;
  for (const SuitAttr& a : kSuitAttrs) {
    // The test is on the tier's own value, not on the difference, so an attribute unchanged since
    // the previous tier is still written, with 0.
    if ((attrconf->*a.get)() == 0) continue;
    parts += GameLang::GetText(a.text) + std::to_string(int64_t((attrconf->*a.get)()) - (prev.*a.get)()) + "  ";
    // Breaks the line after each second entry and indents the next by 14 spaces. The break also
    // comes after a last even entry, so with two or four attributes attr_desc starts on an
    // indented line of its own.
    if (++written % 2 == 0) parts += "\n" + std::string(14, ' ');
  }
  return Tier(attrconf->num()) + parts + attrconf->attr_desc();
}
