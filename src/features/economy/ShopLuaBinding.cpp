/*
 * Describes the shop classes to the script layer once and then publishes three of them as globals.
 * A script can walk from ShopMgr to its main shop and on to the filtered lists, or use the short
 * calls of ScriptInterface.Shop, which go through FromMainShop and so still get a list when no
 * shop exists. The filters and price rules stay in ShopItemList and ShopMgr, and the lambdas here
 * adapt arguments and handle absent values.
 */
#include "features/economy/ShopLuaBinding.h"

#include <memory>
#include <string>

#include "features/economy/ShopMgr.h"
#include "platform/lua/LuaClass.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"

namespace {
// The script interface's own static table.
struct ShopScriptInterface {};

// A new list from the main shop; an empty one before the mall table arrived.
template <class F>
std::shared_ptr<ShopItemList> FromMainShop(F pick) {
  // Holding the shared pointer for the whole call keeps this list alive while pick runs, even if a
  // new delivery replaces mMainShop meanwhile.
  const std::shared_ptr<ShopItemList> shop = ShopMgr::Instance().Get();
  return shop ? pick(*shop) : std::make_shared<ShopItemList>();
}
}  // namespace

// The guard makes repeated calls harmless, which Publish relies on because it calls this each
// time.
void ShopLuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  // Both properties convert the row on every read, so a script that needs several fields should
  // keep the result in a local. A missing row reads as nil.
  lua::Class<ShopItem>("ShopItem")
      .ReadOnly("src", [](ShopItem& s) { return s.src ? ProtoLua::ToLua(*s.src) : lua::LuaValue(); })
      .ReadOnly("pro", [](ShopItem& s) { return s.pro ? ProtoLua::ToLua(*s.pro) : lua::LuaValue(); });
  // Count is a property here, read without a call. Reading lstShopItem copies the vector each time
  // though the rows stay shared, so a loop is cheaper with Count and GetByIndex. IsLvlBetweenLimit
  // ignores the list it is called on and tests only the row passed in.
  lua::Class<ShopItemList>("ShopItemList")
      .ReadOnly("id", [](ShopItemList& l) { return l.id; })
      .ReadOnly("Count", [](ShopItemList& l) { return l.Count(); })
      .ReadOnly("lstShopItem", [](ShopItemList& l) { return l.lstShopItem; })
      // Lua counts from 0 here as the compiled callers do; a position outside the list is nil.
      .Method("GetByIndex",
              [](ShopItemList& l, int32_t i) { return i >= 0 && i < l.Count() ? l.GetByIndex(i) : ShopItemList::Item(); })
      .Method("GetByGroup", [](ShopItemList& l, int32_t g, int32_t m) { return l.GetByGroup(g, m); })
      .Method("GetByGroupWithOutLevelLimit", [](ShopItemList& l, int32_t g, int32_t m) { return l.GetByGroupWithOutLevelLimit(g, m); })
      .Method("GetByGroupAndCate", [](ShopItemList& l, int32_t g, int32_t m, int32_t c) { return l.GetByGroupAndCate(g, m, c); })
      .Method("GetArenaByGroup", [](ShopItemList& l, int32_t g, int32_t m) { return l.GetArenaByGroup(g, m); })
      .Method("FilterByClass", [](ShopItemList& l, int32_t c) { return l.FilterByClass(c); })
      .Method("FilterCate", [](ShopItemList& l, int32_t c) { return l.FilterCate(c); })
      .Method("GetByItemIdx", [](ShopItemList& l, int32_t m, int32_t idx) { return l.GetByItemIdx(m, idx); })
      .Method("IsLvlBetweenLimit", [](ShopItemList&, ShopItem& it) { return ShopItemList::IsLvlBetweenLimit(it); })
      .Static("GetRefreshLevel", [] { return ShopItemList::GetRefreshLevel(); });
  // ShopItemPriceString takes a reference and so needs a row, unlike ShopPriceString below, which
  // answers empty text for a null one.
  lua::Class<ShopMgr>("ShopMgr")
      .StaticReadOnly("Instance", [] { return &ShopMgr::Instance(); })
      .ReadOnly("data_complete", [](ShopMgr& m) { return m.data_complete(); })
      .ReadOnly("mMainShop", [](ShopMgr& m) { return m.mMainShop; })
      .Method("Get", [](ShopMgr& m) { return m.Get(); })
      .Static("ShopItemPriceString", [](ShopItem& it) { return ShopMgr::ShopItemPriceString(it); });
  // These calls take the mall first and the group second, while the list filters take the group
  // first, so each lambda swaps the two. The flag can be read and cleared through this table but
  // not raised.
  lua::Class<ShopScriptInterface>("ScriptInterface.Shop")
      // With a category the rows of that category, without the level check.
      .Static("GetItemList",
              [](int32_t mall, int32_t group, lua::LuaValues cate) {
                // The category is optional: left out or nil it selects GetByGroup, and values
                // after the first are ignored.
                return FromMainShop([&](const ShopItemList& l) {
                  return cate.empty() || cate[0].IsNil() ? l.GetByGroup(group, mall)
                                                         : l.GetByGroupAndCate(group, mall, int32_t(cate[0].ToInt64()));
                });
              })
      .Static("GetItemListWithOutLevelLimit",
              [](int32_t mall, int32_t group) {
                return FromMainShop([&](const ShopItemList& l) { return l.GetByGroupWithOutLevelLimit(group, mall); });
              })
      .Static("GetArenaItemList",
              [](int32_t mall, int32_t group) {
                return FromMainShop([&](const ShopItemList& l) { return l.GetArenaByGroup(group, mall); });
              })
      .Static("ShopPriceString", [](ShopItem* it) { return it ? ShopMgr::ShopItemPriceString(*it) : std::string(); })
      .Static("setFalseFlag", [] { ShopMgr::Instance()._shopUpdateflag = false; })
      .Static("GetShopUpdateflag", [] { return ShopMgr::Instance()._shopUpdateflag; });
}

// The descriptions must exist before ClassInfoOf is used below, hence the first call. ShopItem is
// described but gets no global, as scripts receive rows from lists and never need its name.
void ShopLuaBinding::Publish() {
  DescribeClasses();
  lua::LuaState* ls = ScriptMgr::Instance().env();
  if (!ls) return;
  for (const lua::ClassInfo* c : {&lua::ClassInfoOf<ShopMgr>(), &lua::ClassInfoOf<ShopItemList>(),
                                  &lua::ClassInfoOf<ShopScriptInterface>()})
    ls->PublishClass(*c);
}
