#pragma once
// A client item: the server record (src) joined with its configuration row (pro), and the
// subclasses that a kind of item needs. Items are made only by the factory ParsePB (none
// when the index has no row), shared by the containers and their listeners, and never
// changed in place: a server update is a new item. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "Def/Item.pb.h"
#include "platform/engine/Math.h"

class Item;
using ItemPtr = std::shared_ptr<Item>;
using ItemBaseRow = std::shared_ptr<const Config::ItemBase::Item>;
using ItemAttrRow = std::shared_ptr<Config::ItemAttr::Item>;

class Item {
 public:
  Item(Def::Item src_, ItemBaseRow pro_) : src(std::move(src_)), pro(std::move(pro_)) {}
  virtual ~Item() = default;

  static ItemPtr ParsePB(const Def::Item& pb);
  static ItemPtr CreateTempItem(int32_t idx, int32_t count);
  static ItemPtr CreateTempItem(int32_t idx, int32_t count, int32_t lvl, int32_t star);
  static ItemPtr Duplicate(const Item& dupfrom);
  static bool IsBodyEquipment(const Config::ItemBase::Item* pro);
  static bool IsNumericItem(const Item* itm);

  // The class steps of the factory; each needs a record whose index has a row.
  static ItemPtr ParsePBAsTitleItem(const Def::Item& pb);
  static ItemPtr ParsePBAsEquipItem(const Def::Item& pb);
  static ItemPtr ParsePBAsWeaponAddOnItem(const Def::Item& pb);
  static ItemPtr ParseAsWeaponItem(const Def::Item& pb);
  static ItemPtr ParsePBAsJewelryItem(const Def::Item& pb);
  static ItemPtr ParsePBAsGemItem(const Def::Item& pb);
  static ItemPtr ParsePBAsAtlasItem(const Def::Item& pb);
  static ItemPtr ParseAsWingItem(const Def::Item& pb);
  static ItemPtr ParsePBAsDressItem(const Def::Item& pb);

  std::string name() const;
  std::string name_count() const;
  virtual std::string ToString() const { return name_count(); }
  virtual engine::Color DisplayColor() const;

  // The skill configuration as the factory asks it: whether the ability attribute row of
  // (idx, lvl, star) and the ability detail row of idx exist. Set by the process wiring.
  static inline std::function<bool(int32_t, int32_t, int32_t)> fnHasSkillAttr;
  static inline std::function<bool(int32_t)> fnHasSkillDetail;

  Def::Item src;
  ItemBaseRow pro;
};

// Body equipment and its star sub-items, with the strengthen row at the item's level.
class EquipItem : public Item {
 public:
  using Item::Item;
  ItemAttrRow attr;
  std::weak_ptr<Item> itSubStar;
};

class WeaponAddOnItem : public EquipItem {
 public:
  using EquipItem::EquipItem;
};

class WeaponItem : public Item {
 public:
  using Item::Item;
};

class JewelryItem : public Item {
 public:
  enum class eJewelryState { NONE = 0 };
  using Item::Item;
  std::string jewelryTip;
  std::shared_ptr<const Config::ItemUpgrade::Item> jewelryUpGrade;
  eJewelryState state = eJewelryState::NONE;
};

class GemItem : public Item {
 public:
  enum class eGemStatus { NONE = 0 };
  using Item::Item;
  engine::Color DisplayColor() const override { return {}; }
  eGemStatus gemStatus = eGemStatus::NONE;
  std::string gemTip;
  ItemAttrRow attr;
};

class AtlasItem : public Item {
 public:
  using Item::Item;
  engine::Color DisplayColor() const override;
};

class ArtifactItem : public Item {
 public:
  using Item::Item;
  ItemAttrRow attr;
};

class TitleItem : public Item {
 public:
  using Item::Item;
};

class HighDressItem : public Item {
 public:
  using Item::Item;
};

class WingItem : public Item {
 public:
  using Item::Item;
};

// Skills; the ability rows themselves stay with the skill configuration.
class SkillItem : public Item {
 public:
  using Item::Item;
  bool bHasAttr = false;
  bool bHasDetail = false;
};

class PetItem : public SkillItem {
 public:
  using SkillItem::SkillItem;
};

class RideItem : public SkillItem {
 public:
  using SkillItem::SkillItem;
};

// No code path makes one.
class WakeGodItem : public Item {
 public:
  using Item::Item;
};
