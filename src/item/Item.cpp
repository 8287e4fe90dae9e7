/*
 * Builds items on the client by filling a server record and passing it to ParsePB, so they are
 * made the same way as items from the server; names and colour have a fallback for an item without
 * a row.
 */
#include "item/Item.h"

#include "data/GameLang.h"
#include "item/ItemDef.h"
#include "platform/lua/LuaState.h"

Item::~Item() { lua::LuaState::ForgetEverywhere(this); }

ItemPtr Item::CreateTempItem(int32_t idx, int32_t count) { return CreateTempItem(idx, count, 0, 0); }

ItemPtr Item::CreateTempItem(int32_t idx, int32_t count, int32_t lvl, int32_t star) {
  Def::Item pb;
  pb.set_idx(idx);
  pb.set_stack(count);
  pb.set_lvl(lvl);
  pb.set_star(star);
  return ParsePB(pb);
}

// Carries over just these nine fields, and the configuration row is looked up again instead of
// shared with the source item.
ItemPtr Item::Duplicate(const Item& dupfrom) {
  const Def::Item& s = dupfrom.src;
  Def::Item pb;
  pb.set_id(s.id());
  pb.set_idx(s.idx());
  pb.set_role(s.role());
  pb.set_stack(s.stack());
  pb.set_lvl(s.lvl());
  pb.set_star(s.star());
  pb.set_field(s.field());
  pb.set_exp_lvl(s.exp_lvl());
  pb.set_exp_star(s.exp_star());
  return ParsePB(pb);
}

bool Item::IsBodyEquipment(const Config::ItemBase::Item* pro) {
  // Both ends count: with type 1, subclasses 11 and 15 pass while 10 and 16 do not.
  return pro && pro->type() == 1 && pro->subclass() >= 11 && pro->subclass() <= 15;
}

bool Item::IsNumericItem(const Item* itm) { return itm && itm->pro && itm->pro->type() == 5; }

std::string Item::name() const {
  if (pro) return pro->name();
  return GameLang::GetText(467) + std::to_string(src.idx());
}

std::string Item::name_count() const {
  if (pro) return pro->name() + "x" + std::to_string(src.stack());
  return GameLang::GetText(468) + std::to_string(src.idx());
}

engine::Color Item::DisplayColor() const { return pro ? ItemDef::RankToColor(pro->rank()) : engine::Color{}; }
