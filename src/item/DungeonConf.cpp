/*
 * Turns the card-atlas tables into bonus records and per-atlas card packages, and answers lookups
 * on them. Bonus records are built as soon as their table arrives, while packages wait for
 * AfterDataComplete, which joins the groups with the item rows of ItemProMgr and so needs that
 * table filled first. The lookups are linear scans where the first match wins. Pointers they
 * return lead into the held tables or lists and must not be kept across a new delivery or Clear.
 */
#include "item/DungeonConf.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "item/ItemDef.h"
#include "item/ItemKinds.h"

namespace {

using GroupRow = DungeonConf::GroupRow;

// At most seven significant digits, no trailing zeros: 1.5, 2, 0.25.
std::string Percent(float r) {
  // The longest results, such as -1.234567e-38, take 13 characters, so 32 bytes are enough.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", double(r));
  return buf;
}

}  // namespace

// ---- bonus records ----

bool DungeonConf::AtlasGroupAttr::CheckAttr(int32_t type) {
  return (type >= 1 && type <= 3) || (type >= 5 && type <= 8);
}

// An amount of 50 with a ratio of 150 has r = 1.5 and reads "name: +50, +1.5%". The plus sign is
// part of the format, not derived from the value.
std::string DungeonConf::Attr::ToString() const {
  const std::string name = ItemDef::ItemAttrTypeToString(t);
  if (name.empty()) return {};
  if (v != 0 && r == 0) return TextFormat::Format("{0}: +{1}", name, v);
  if (v != 0) return TextFormat::Format("{0}: +{1}, +{2}%", name, v, Percent(r));
  if (r != 0) return TextFormat::Format("{0}: +{1}%", name, Percent(r));
  return TextFormat::Format("{0}: +0", name);
}

void DungeonConf::Attr::AddUp(const Attr& or_, std::vector<Attr>& des) {
  for (Attr& a : des)
    if (a.t == or_.t) {
      a.v += or_.v;
      a.r += or_.r;
      return;
    }
  des.push_back(or_);
}

// The new list is built aside and then moved in. An empty pointer leaves no records but still sets
// mbGroupAttr, so data_complete counts it as delivered.
void DungeonConf::SetAtlasGroupAttr(std::shared_ptr<const Config::AtlasGroupAttr> attr) {
  std::vector<AtlasGroupAttr> list;
  if (attr) {
    for (const auto& row : attr->item()) {
      AtlasGroupAttr g;
      // The aliasing pointer points at the row but owns the whole table, which therefore lives as
      // long as any record of it.
      g.item = std::shared_ptr<const Config::AtlasGroupAttr::Item>(attr, &row);
      for (auto [t, v, ratio] : {std::tuple{row.attr_a(), row.val_a(), row.ratio_a()},
                                 std::tuple{row.attr_b(), row.val_b(), row.ratio_b()},
                                 std::tuple{row.attr_c(), row.val_c(), row.ratio_c()}})
        if (AtlasGroupAttr::CheckAttr(t)) g.attr.emplace_back(t, v, ratio);
      // A group is kept even when none of its three entries was accepted, so its row can still be
      // found.
      list.push_back(std::move(g));
    }
  }
  mAtlasGroupAttr = std::move(list);
  mbGroupAttr = true;
}

void DungeonConf::Clear() {
  mAtlasBase.reset();
  _mAtlasGroup.reset();
  mAtlasGroupAttr.clear();
  mbGroupAttr = false;
  mAtlasItemPackagesList.reset();
}

// ---- card packages ----

void DungeonConf::AfterDataComplete() {
  // From here on the optional is set, even when there are no groups. A repeated call rebuilds the
  // list from nothing, which ends pointers handed out by GetAtlasItems4PackageByAtlasIdx.
  if (!mAtlasItemPackagesList) mAtlasItemPackagesList.emplace();
  std::vector<AtlasItems4Package>& packages = *mAtlasItemPackagesList;
  packages.clear();
  if (!_mAtlasGroup) return;
  const ItemProMgr& items = ItemProMgr::Instance();
  for (const GroupRow& g : _mAtlasGroup->item()) {
    // Groups of one atlas share a package. Searching from the back finds it at once when their
    // rows stand together, and still finds it when they do not.
    auto pkg = std::find_if(packages.rbegin(), packages.rend(),
                            [&](const AtlasItems4Package& p) { return p.atlas_idx == g.atlas_idx(); });
    // The pointer holds only for this group, since a later emplace_back may move the packages.
    AtlasItems4Package* p = pkg != packages.rend() ? &*pkg : &packages.emplace_back();
    p->atlas_idx = g.atlas_idx();
    for (auto [card, num] : DungeonConf::Slots(g)) {
      if (card == 0) continue;
      if (std::any_of(p->lstItPro.begin(), p->lstItPro.end(), [card](const ItemProMgr::Row& r) { return r->idx() == card; }))
        continue;
      ItemProMgr::Row row = items.Find(card);
      if (!row) {
        LogMgr::LogError(LogMgr::LOG_NETWORK, "Cannot find atlas item base info:" + std::to_string(card));
        // An empty row instead of a null pointer lets the sort below, and readers of the package,
        // use each entry without a test.
        row = std::make_shared<const Config::ItemBase::Item>();
      }
      p->lstItPro.push_back(std::move(row));
    }
    // Stable, so that cards of one rank keep the order the groups name them in on every build.
    std::stable_sort(p->lstItPro.begin(), p->lstItPro.end(),
                     [](const ItemProMgr::Row& a, const ItemProMgr::Row& b) { return a->rank() > b->rank(); });
  }
}

// ---- lookups ----

std::string DungeonConf::GetAtlasNameByIdx(int32_t atlasIdx) const {
  // This goes by position in the table, counted from 1, whereas GetAtlasBaseItemByIdx compares the
  // idx column; the two agree only where idx equals the position.
  if (!mAtlasBase || atlasIdx < 1 || atlasIdx > mAtlasBase->item_size()) return {};
  return mAtlasBase->item(atlasIdx - 1).name();
}

const DungeonConf::BaseRow* DungeonConf::GetAtlasBaseItemByIdx(int32_t idx) const {
  if (!mAtlasBase) return nullptr;
  for (const BaseRow& r : mAtlasBase->item())
    if (r.idx() == idx) return &r;
  return nullptr;
}

// Empty slots are skipped, so card_idx 0 does not match them and goes to the fallback. The result
// is none when the atlas table lacks the row asked for.
const DungeonConf::BaseRow* DungeonConf::GetAltasBaseByCardIdx(int32_t card_idx) const {
  if (_mAtlasGroup)
    for (const GroupRow& g : _mAtlasGroup->item())
      for (auto [card, num] : DungeonConf::Slots(g))
        if (card != 0 && card == card_idx) return GetAtlasBaseItemByIdx(g.atlas_idx());
  return GetAtlasBaseItemByIdx(0);
}

std::vector<const DungeonConf::GroupRow*> DungeonConf::GetAtlasGropItemListByAtlasIdx(int32_t atlasIdx) const {
  std::vector<const GroupRow*> out;
  if (!_mAtlasGroup) return out;
  for (const GroupRow& g : _mAtlasGroup->item())
    if (g.atlas_idx() == atlasIdx) out.push_back(&g);
  return out;
}

const DungeonConf::GroupRow* DungeonConf::GetAtlasGropItemByIdx(int32_t atlasIdx, int32_t groupIdx) const {
  if (!_mAtlasGroup) return nullptr;
  for (const GroupRow& g : _mAtlasGroup->item())
    if (g.atlas_idx() == atlasIdx && g.idx() == groupIdx) return &g;
  return nullptr;
}

const DungeonConf::AtlasGroupAttr* DungeonConf::GetAtlasGroupAttrByIdx(int32_t atlas, int32_t idx) const {
  for (const AtlasGroupAttr& a : mAtlasGroupAttr)
    if (a.item->atlas_idx() == atlas && a.item->idx() == idx) return &a;
  return nullptr;
}

const std::vector<ItemProMgr::Row>* DungeonConf::GetAtlasItems4PackageByAtlasIdx(int32_t atlasIdx) const {
  if (!mAtlasItemPackagesList) return nullptr;
  for (const AtlasItems4Package& p : *mAtlasItemPackagesList)
    if (p.atlas_idx == atlasIdx) return &p.lstItPro;
  return nullptr;
}

// No item gives nullopt, while an item without a matching group, or a missing group table, gives
// an empty list.
std::optional<std::vector<DungeonConf::AtlasItemBelongInfo>> DungeonConf::GetAtlasItemBelongInfoList(
    const AtlasItem* it) const {
  if (!it) return std::nullopt;
  std::vector<AtlasItemBelongInfo> out;
  if (!_mAtlasGroup) return out;
  const int32_t card_idx = it->src.idx();
  for (const GroupRow& g : _mAtlasGroup->item())
    for (auto [card, num] : DungeonConf::Slots(g))
      if (card != 0 && card == card_idx && num != 0) {
        out.push_back({g.atlas_idx(), g.idx(), g.name()});
        // Leaves the slot loop only, so a group naming the card in two slots is listed once and
        // the next group is still examined.
        break;
      }
  return out;
}
