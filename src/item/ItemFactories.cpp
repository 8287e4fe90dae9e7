// The item factory, apart from Item.cpp so that the base class knows none of its kinds.
#include "item/Item.h"

#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/EquipItem.h"
#include "item/EquipItemProMgr.h"
#include "item/GemItem.h"
#include "item/ItemDef.h"
#include "item/ItemKinds.h"
#include "item/ItemProMgr.h"
#include "item/JewelryItem.h"
#include "item/SkillItem.h"
#include "item/WeaponItem.h"

namespace {

// A text whose placeholders make the formatter throw still yields a message, with the index
// appended, so the log names the item either way.
std::string Fill(int text, int32_t idx) {
  const std::string fmt = GameLang::GetText(text);
  try {
    return TextFormat::Format(fmt, idx);
  } catch (const std::exception&) {
    return fmt + std::to_string(idx);
  }
}

bool In(int32_t v, int32_t lo, int32_t hi) { return lo <= v && v <= hi; }

bool IsJewelryMaterial(int32_t scl) { return scl == 210 || In(scl, 231, 236) || scl == 271; }

// Finds the row by index and builds T around it. The result is null when there is no row, so
// callers must test it before setting further fields.
template <class T>
std::shared_ptr<T> Make(const Def::Item& pb) {
  ItemBaseRow row = ItemProMgr::Instance().Find(pb.idx());
  return row ? std::make_shared<T>(pb, std::move(row)) : nullptr;
}

// Skills, pets and mounts take their ability rows from the skill tables.
template <class T>
ItemPtr MakeSkill(const Def::Item& pb, bool detailFirst, int attrText, int detailText) {
  auto it = Make<T>(pb);
  if (!it) return nullptr;
  // Both sources are hooks that may be unset; the matching field is then not assigned, and the
  // item is still built. The ability row depends on index, level and star, the detail row on the
  // index alone.
  auto askAttr = [&] {
    if (SkillItem::fnGetSkillAttr) it->skattr = SkillItem::fnGetSkillAttr(pb.idx(), pb.lvl(), pb.star());
  };
  auto askDetail = [&] {
    if (SkillItem::fnGetSkillDetailConf) it->skdetail = SkillItem::fnGetSkillDetailConf(pb.idx());
  };
  if (detailFirst) {
    askDetail();
    askAttr();
  } else {
    askAttr();
    askDetail();
  }
  // Must stay below both lookups, so that it runs with the rows in place whichever order was
  // taken.
  it->RefreshMuteSkillChainList();
  // A missing row is logged but does not fail the parse, so users of the item must expect skattr
  // or skdetail to be null.
  if (!it->skattr) LogMgr::LogError(LogMgr::LOG_FUNCTION, Fill(attrText, pb.idx()));
  if (!it->skdetail) LogMgr::LogError(LogMgr::LOG_FUNCTION, Fill(detailText, pb.idx()));
  return it;
}

template <class T>
ItemPtr MakeEquip(const Def::Item& pb) {
  auto it = Make<T>(pb);
  if (!it) return nullptr;
  // GetAttr takes the finished item, so it can only run after Make. A missing row leaves attr null
  // and costs a warning, not the item.
  it->attr = EquipItemProMgr::Instance().GetAttr(*it);
  if (!it->attr) LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "ItemAttr not found:" + std::to_string(pb.idx()));
  return it;
}

}  // namespace

// This maker and those below do not check type or subclass; choosing the right one is up to the
// caller, as ParsePB does. Null means that the item has no row.
ItemPtr Item::ParsePBAsTitleItem(const Def::Item& pb) { return Make<TitleItem>(pb); }
ItemPtr Item::ParsePBAsEquipItem(const Def::Item& pb) { return MakeEquip<EquipItem>(pb); }
ItemPtr Item::ParsePBAsWeaponAddOnItem(const Def::Item& pb) { return MakeEquip<WeaponAddOnItem>(pb); }
ItemPtr Item::ParseAsWeaponItem(const Def::Item& pb) { return Make<WeaponItem>(pb); }
ItemPtr Item::ParsePBAsAtlasItem(const Def::Item& pb) { return Make<AtlasItem>(pb); }
ItemPtr Item::ParseAsWingItem(const Def::Item& pb) { return Make<WingItem>(pb); }
ItemPtr Item::ParsePBAsDressItem(const Def::Item& pb) { return Make<HighDressItem>(pb); }

ItemPtr Item::ParsePBAsGemItem(const Def::Item& pb) {
  auto it = Make<GemItem>(pb);
  // The same lookup as in MakeEquip, but a missing row goes unlogged.
  if (it) it->attr = EquipItemProMgr::Instance().GetAttr(*it);
  return it;
}

ItemPtr Item::ParsePBAsJewelryItem(const Def::Item& pb) {
  auto it = Make<JewelryItem>(pb);
  // Jewelry materials come through here too; whatever CanEquip refuses is returned without an
  // upgrade row or a state.
  if (it && it->CanEquip()) {
    const auto* up = EquipItemProMgr::Instance().GetUpgradeConf(it->pro->up_idx(), pb.lvl());
    // The row lives in the holder's table; a copy outlives a redelivery.
    if (up) it->jewelryUpGrade = std::make_shared<const Config::ItemUpgrade::Item>(*up);
    // Runs even if no upgrade row was found, and after the row is set.
    JewelryItem::SetJewelryItemState(it.get());
  }
  return it;
}

// Picks the kind by type first and then, for types 1 and 2, by subclass; the first match wins.
// Subclass 33 becomes an ArtifactItem under type 1 but a plain Item under type 2. What no test
// claims becomes a plain Item, so null is left for an index without a row.
ItemPtr Item::ParsePB(const Def::Item& pb) {
  ItemBaseRow row = ItemProMgr::Instance().Find(pb.idx());
  if (!row) return nullptr;
  const int32_t type = row->type();
  const int32_t scl = row->subclass();
  if (type == 6) return MakeSkill<SkillItem>(pb, false, 465, 466);
  if (type == 2) return IsJewelryMaterial(scl) ? ParsePBAsJewelryItem(pb) : std::make_shared<Item>(pb, row);
  if (type != 1) return std::make_shared<Item>(pb, row);
  if (In(scl, 4200, 4299)) return ParsePBAsTitleItem(pb);
  // Stands before the narrower subclass tests, so a row that IsBodyEquipment accepts never reaches
  // them.
  if (IsBodyEquipment(row.get()) || In(scl, 111, 115)) return ParsePBAsEquipItem(pb);
  if (scl == 1) return ParseAsWeaponItem(pb);
  if (In(scl, 21, 26)) return ParsePBAsJewelryItem(pb);
  if (In(scl, 31, 34)) {
    auto it = Make<ArtifactItem>(pb);
    if (it) it->attr = EquipItemProMgr::Instance().GetAttr(*it);
    return it;
  }
  if (In(scl, 35, 37)) return ParsePBAsWeaponAddOnItem(pb);
  // Subclass 46 lies between the gem values and belongs to the next test; a single range from 40
  // to 47 would turn those items into gems.
  if (In(scl, 40, 45) || scl == 47) return ParsePBAsGemItem(pb);
  if (scl == 46) return ParsePBAsAtlasItem(pb);
  if (scl == 81) return ParseAsWingItem(pb);
  // Pets and mounts ask for the detail row first, skills for the ability row first, and the two
  // groups log different texts.
  if (scl == 83) return MakeSkill<PetItem>(pb, true, 463, 464);
  if (scl == 85) return MakeSkill<RideItem>(pb, true, 463, 464);
  if (In(scl, 4100, 4109)) return ParsePBAsDressItem(pb);
  return std::make_shared<Item>(pb, row);
}
