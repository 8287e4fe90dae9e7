#pragma once
// A client item: the server record (src) joined with its configuration row (pro); the
// subclasses that a kind of item needs have their own headers. Items are made only by the
// factory ParsePB (none when the index has no row), shared by the containers and their
// listeners, and never changed in place: a server update is a new item. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Def/Item.pb.h"
#include "platform/engine/Math.h"

class Item;
using ItemPtr = std::shared_ptr<Item>;
using ItemBaseRow = std::shared_ptr<const Config::ItemBase::Item>;
using ItemAttrRow = std::shared_ptr<Config::ItemAttr::Item>;

class Item : public std::enable_shared_from_this<Item> {
 public:
  Item(Def::Item src_, ItemBaseRow pro_) : src(std::move(src_)), pro(std::move(pro_)) {}
  virtual ~Item();  // Lua's handles on the item read as gone

  // A share of an item that a shared_ptr owns (every item the factory makes), so a record
  // that names it may keep it; none for none or an item no shared_ptr owns.
  template <class T>
  static std::shared_ptr<T> SharedOf(T* it) {
    if (!it) return nullptr;
    auto owner = it->weak_from_this().lock();
    return owner ? std::shared_ptr<T>(std::move(owner), it) : nullptr;
  }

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

  Def::Item src;
  ItemBaseRow pro;
};
