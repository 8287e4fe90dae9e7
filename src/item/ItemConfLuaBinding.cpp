/*
 * Opens the item configuration holders to Lua, so that scripts use the same lookups as the C++
 * code. Each method is a small lambda that receives the holder and the script's arguments, makes
 * one lookup and wraps the answer: Row for a single row, Rows or RowsOrNil for a list, tables for
 * index and number pairs, and plain values as they are. No answer is cached here, so each call
 * asks the holder again. DescribeClasses is the entry and runs the three describing functions
 * once.
 */
#include "item/ItemConfLuaBinding.h"

#include "item/DungeonConf.h"
#include "item/EquipDressProMgr.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemGroupConfMgr.h"
#include "item/ItemProMgr.h"
#include "platform/lua/LuaClass.h"
#include "script/ConfRowLua.h"

namespace {

using ConfRowLua::Row;
using ConfRowLua::Rows;
using ConfRowLua::RowsOrNil;
using lua::LuaValue;

// Builds a new table on each call, so a script that changes it does not touch the configuration. A
// pair with idx 101 and num 5 reads in Lua as t.idx == 101 and t.num == 5.
LuaValue PairToLua(const ItemIdxNumPair& p) {
  lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
  if (!t.IsValid()) return {};
  t.Set("idx", p.idx);
  t.Set("num", p.num);
  return t;
}


void DescribeItemBase() {
  // A numeric key for Find must fit 32 bits, since it is read as a 64-bit number and then
  // narrowed. FindItemBaseIdx hands back its result without a wrapper.
  lua::Class<ItemProMgr>("ItemProMgr")
      .ReadOnly("data_complete", [](ItemProMgr& m) { return m.data_complete(); })
      // By number, or by name when Lua passes a text.
      .Method("Find", [](ItemProMgr& m, LuaValue key) { return Row(key.IsString() ? m.Find(key.ToString()) : m.Find(int32_t(key.ToInt64()))); })
      .Method("FindItemBaseIdx", [](ItemProMgr& m, std::string name) { return m.FindItemBaseIdx(name); })
      .Method("GetAllItemPro", [](ItemProMgr& m) { return Rows(m.GetAllItemPro()); })
      .Method("GetAllItemInSuit", [](ItemProMgr& m, int32_t suit) { return Rows(m.GetAllItemInSuit(suit)); })
      .Method("GetItemsOfType", [](ItemProMgr& m, int32_t type) { return Rows(m.GetItemsOfType(type)); })
      .Method("GetItemsOfTypeAndSubClass",
              [](ItemProMgr& m, int32_t type, int32_t sub) { return Rows(m.GetItemsOfTypeAndSubClass(type, sub)); })
      .Method("GetItemsOfTypeAndRoleCls",
              [](ItemProMgr& m, int32_t type, int32_t cls) { return Rows(m.GetItemsOfTypeAndRoleCls(type, cls)); })
      .Method("GetItemsOfSubClassAndRoleCls",
              [](ItemProMgr& m, int32_t sub, int32_t cls) { return Rows(m.GetItemsOfSubClassAndRoleCls(sub, cls)); });
  lua::Class<ItemExpMgr>("ItemExpMgr")
      .ReadOnly("data_complete", [](ItemExpMgr& m) { return m.data_complete(); })
      .Method("Find", [](ItemExpMgr& m, int32_t idx) { return Row(m.Find(idx)); });
  // Find passes its result on unwrapped, so its type must be one that the binding converts by
  // itself.
  lua::Class<ItemFieldLimitConf>("ItemFieldLimitConf")
      .ReadOnly("data_complete", [](ItemFieldLimitConf& c) { return c.data_complete(); })
      .Method("Find", [](ItemFieldLimitConf& c, int32_t field) { return c.Find(field); });
  lua::Class<ItemFuseConfigMgr>("ItemFuseConfigMgr")
      .ReadOnly("data_complete", [](ItemFuseConfigMgr& m) { return m.data_complete(); })
      .Method("GetConfigByDestItemIdx", [](ItemFuseConfigMgr& m, int32_t idx) { return Row(m.GetConfigByDestItemIdx(idx)); });
  lua::Class<ItemCombineConfMgr>("ItemCombineConfMgr")
      .ReadOnly("data_complete", [](ItemCombineConfMgr& m) { return m.data_complete(); })
      .Method("GetConfByDestItem", [](ItemCombineConfMgr& m, int32_t idx) { return Row(m.GetConfByDestItem(idx)); })
      .Method("GetConfBySrcItem", [](ItemCombineConfMgr& m, int32_t idx) { return Row(m.GetConfBySrcItem(idx)); });
}

// The flags follow the group maps, one for each table, so a flag stays false until its table has
// brought at least one group. A script that needs both attribute and upgrade rows has to check
// both flags.
void DescribeEquip() {
  using E = EquipItemProMgr;
  // The arguments are all whole numbers, so a swapped pair still compiles: GetItemAttrByStarLvl
  // takes the level before the star, while GetItemAttrType takes it last. Row accepts both the
  // shared rows that the level lookups make and the plain pointers into the held tables.
  lua::Class<E>("EquipItemProMgr")
      .ReadOnly("attr_data_complete", [](E& m) { return m.attr_data_complete(); })
      .ReadOnly("upgrade_data_complete", [](E& m) { return m.upgrade_data_complete(); })
      .ReadOnly("promote_data_complete", [](E& m) { return m.promote_data_complete(); })
      .ReadOnly("suit_data_complete", [](E& m) { return m.suit_data_complete(); })
      .ReadOnly("randattr_data_complete", [](E& m) { return m.randattr_data_complete(); })
      .Method("GetItemAttr", [](E& m, int32_t attr, int32_t lvl) { return Row(m.GetItemAttr(attr, lvl)); })
      .Method("GetItemOtherAttr", [](E& m, int32_t attr, int32_t lvl) { return Row(m.GetItemOtherAttr(attr, lvl)); })
      .Method("GetWeaponUpgradeBaseAttr",
              [](E& m, int32_t attr, int32_t lvl) { return Row(m.GetWeaponUpgradeBaseAttr(attr, lvl)); })
      .Method("GetWeaponUpgradeExtraAttr",
              [](E& m, int32_t attr, int32_t lvl) { return Row(m.GetWeaponUpgradeExtraAttr(attr, lvl)); })
      .Method("GetWingItemBaseAttr", [](E& m, int32_t attr, int32_t lvl) { return Row(m.GetWingItemBaseAttr(attr, lvl)); })
      .Method("GetWingItemExtraAttr", [](E& m, int32_t attr, int32_t lvl) { return Row(m.GetWingItemExtraAttr(attr, lvl)); })
      .Method("GetAwakenItemAttr", [](E& m, int32_t attr, int32_t lvl) { return Row(m.GetAwakenItemAttr(attr, lvl)); })
      .Method("GetItemAttrByStar", [](E& m, int32_t attr, int32_t star) { return Row(m.GetItemAttrByStar(attr, star)); })
      .Method("GetItemAttrByStarLvl",
              [](E& m, int32_t attr, int32_t lvl, int32_t star) { return Row(m.GetItemAttrByStarLvl(attr, lvl, star)); })
      .Method("GetItemAttrType",
              [](E& m, int32_t attr, int32_t type, int32_t lvl) { return Row(m.GetItemAttrType(attr, type, lvl)); })
      .Method("GetUpgradeConf", [](E& m, int32_t up, int32_t lvl) { return Row(m.GetUpgradeConf(up, lvl)); })
      .Method("GetUpgradeConfWithType",
              [](E& m, int32_t up, int32_t lvl, int32_t type) { return Row(m.GetUpgradeConfWithType(up, lvl, type)); })
      .Method("GetUpgradeConfList", [](E& m, int32_t up) { return RowsOrNil(m.GetUpgradeConfList(up)); })
      .Method("GetPromoteConf", [](E& m, int32_t idx, int32_t star) { return Row(m.GetPromoteConf(idx, star)); })
      .Method("GetWeaponEf", [](E& m, int32_t idx, int32_t lvl) { return Row(m.GetWeaponEf(idx, lvl)); })
      .Method("GetWeaponItem", [](E& m, int32_t idx) { return Row(m.GetWeaponItem(idx)); })
      .Method("GetWeaponRecycleRateByLevel", [](E& m, int32_t lvl) { return m.GetWeaponRecycleRateByLevel(lvl); });
  lua::Class<EquipDressProMgr>("EquipDressProMgr")
      .ReadOnly("data_complete", [](EquipDressProMgr& m) { return m.data_complete(); })
      .Method("GetByIdx", [](EquipDressProMgr& m, int32_t idx) { return Row(m.GetByIdx(idx)); })
      .Method("GetListByClass", [](EquipDressProMgr& m, int32_t cls) { return Rows(m.GetListByClass(cls)); });
}

void DescribeGroups() {
  // GetAFixedItemInGroup gives its pair by value, so the script gets a table even when the holder
  // has only a default pair to return.
  lua::Class<ItemGroupConfMgr>("ItemGroupConfMgr")
      .ReadOnly("data_complete", [](ItemGroupConfMgr& m) { return m.data_complete(); })
      .Method("GetAGroupConf", [](ItemGroupConfMgr& m, int32_t idx) { return Row(m.GetAGroupConf(idx)); })
      .Method("GetGroupConfList", [](ItemGroupConfMgr& m, int32_t idx) { return Rows(m.GetGroupConfList(idx)); })
      .Method("GetItemsForGroup", [](ItemGroupConfMgr& m, int32_t idx) { return ItemConfLuaBinding::PairsToLua(m.GetItemsForGroup(idx)); })
      .Method("GetAFixedItemInGroup", [](ItemGroupConfMgr& m, int32_t gr) { return PairToLua(m.GetAFixedItemInGroup(gr)); })
      .Method("GetAItemInGroup", [](ItemGroupConfMgr& m, int32_t gr) { return Row(m.GetAItemInGroup(gr)); })
      .Method("GetItemsInGroup", [](ItemGroupConfMgr& m, int32_t gr) { return Rows(m.GetItemsInGroup(gr)); });
  // The three pair-list lookups take the event alone, with a, or with a and b. Each has its own
  // Lua name because the binding finds methods by name.
  lua::Class<ItemGroupExConf>("ItemGroupExConf")
      .ReadOnly("data_complete", [](ItemGroupExConf& c) { return c.data_complete(); })
      .Method("GetGroupConfList",
              [](ItemGroupExConf& c, int32_t ev, int32_t a, int32_t b) { return RowsOrNil(c.GetGroupConfList(ev, a, b)); })
      .Method("GetAGroupConf", [](ItemGroupExConf& c, int32_t ev, int32_t a, int32_t b) { return Row(c.GetAGroupConf(ev, a, b)); })
      .Method("GetItemsForEvent", [](ItemGroupExConf& c, int32_t ev) { return ItemConfLuaBinding::PairsToLua(c.GetItemsForEvent(ev)); })
      .Method("GetItemsForEvent1", [](ItemGroupExConf& c, int32_t idx, int32_t a) { return ItemConfLuaBinding::PairsToLua(c.GetItemsForEvent1(idx, a)); })
      .Method("GetItemsForEvent2",
              [](ItemGroupExConf& c, int32_t idx, int32_t a, int32_t b) { return ItemConfLuaBinding::PairsToLua(c.GetItemsForEvent2(idx, a, b)); })
      .Method("GetAItemForEvent2",
              [](ItemGroupExConf& c, int32_t idx, int32_t a, int32_t b) {
                const auto p = c.GetAItemForEvent2(idx, a, b);
                // Here the lookup itself can come back empty, and the script then sees an empty
                // value instead of a pair it might take for a real award.
                return p ? PairToLua(*p) : LuaValue();
              })
      .Method("GetprogressList", [](ItemGroupExConf& c, int32_t ev, int32_t a) { return c.GetprogressList(ev, a); })
      .Method("GetConfGroupForRankReward", [](ItemGroupExConf& c, int32_t ev, int32_t a, int32_t b) {
        // A missing group reaches the script as nil, so it must test the answer before walking it;
        // the same holds for GetNextConfGroupForQuest.
        return RowsOrNil(c.GetConfGroupForRankReward(ev, a, b));
      })
      .Method("GetNextConfGroupForQuest", [](ItemGroupExConf& c, int32_t ev, int32_t a, int32_t b) {
        return RowsOrNil(c.GetNextConfGroupForQuest(ev, a, b));
      });
  // The strings are the names that scripts call, odd spellings included, so correcting one here
  // breaks the scripts that use it.
  lua::Class<DungeonConf>("DungeonConf")
      .ReadOnly("data_complete", [](DungeonConf& c) { return c.data_complete(); })
      .Method("GetAltasBaseCount", [](DungeonConf& c) { return c.GetAltasBaseCount(); })
      .Method("GetAtlasNameByIdx", [](DungeonConf& c, int32_t idx) { return c.GetAtlasNameByIdx(idx); })
      .Method("GetAtlasBaseItemByIdx", [](DungeonConf& c, int32_t idx) { return Row(c.GetAtlasBaseItemByIdx(idx)); })
      .Method("GetAltasBaseByCardIdx", [](DungeonConf& c, int32_t card) { return Row(c.GetAltasBaseByCardIdx(card)); })
      .Method("GetAtlasGropItemListByAtlasIdx",
              [](DungeonConf& c, int32_t atlas) { return Rows(c.GetAtlasGropItemListByAtlasIdx(atlas)); })
      .Method("GetAtlasGropItemByIdx",
              [](DungeonConf& c, int32_t atlas, int32_t group) { return Row(c.GetAtlasGropItemByIdx(atlas, group)); });
}

}  // namespace

// Keeps the order of the list. An empty list gives an empty table, which a script can walk without
// a test.
LuaValue ItemConfLuaBinding::PairsToLua(const std::vector<ItemIdxNumPair>& pairs) {
  lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
  if (!t.IsValid()) return {};
  // Lua lists count from 1, so pairs[0] goes to key 1 and three pairs fill keys 1 to 3.
  for (size_t i = 0; i < pairs.size(); ++i) t.Set(int64_t(i + 1), PairToLua(pairs[i]));
  return t;
}

// The flag belongs to the process and not to a script state, so a later call does nothing, even
// after a new state has been made.
void ItemConfLuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a call from within the describing returns at once.
  done = true;
  DescribeItemBase();
  DescribeEquip();
  DescribeGroups();
}
