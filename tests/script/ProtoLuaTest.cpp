// A script's table filled into a message by field names: kinds, ranges, nesting and
// arrays; what does not fit is refused by name; mutated tables never break the filler.
#include <gtest/gtest.h>

#include "Def/Role.pb.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"

namespace {

// The table a Lua expression yields.
lua::LuaTable Table(const std::string& expr) {
  lua::LuaValue v;
  EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString("return " + expr, &v)) << expr;
  return v.ToTable();
}

TEST(ProtoLuaFromLua, TablesFillTheirMessage) {
  Def::Role role;
  ProtoLua::FromLua(Table(R"({id = 1099511627776, name = "Hero", cls = 101.0, deleted = true, brief = "\0\1",
                               attr = {hp = 7}, item = {{id = 1, idx = 2}, {id = 3}}, unknown = "dropped"})"),
                    role);
  EXPECT_EQ(role.id(), 1099511627776);
  EXPECT_EQ(role.name(), "Hero");
  EXPECT_EQ(role.cls(), 101);
  EXPECT_TRUE(role.deleted());
  EXPECT_EQ(role.brief(), std::string("\0\1", 2));
  EXPECT_EQ(role.attr().hp(), 7);
  ASSERT_EQ(role.item_size(), 2);
  EXPECT_EQ(role.item(0).idx(), 2);
  EXPECT_EQ(role.item(1).id(), 3);
  // Filling again starts from an empty message.
  ProtoLua::FromLua(Table("{}"), role);
  EXPECT_EQ(role.ByteSizeLong(), 0u);
}

TEST(ProtoLuaFromLua, WhatDoesNotFitIsRefusedByName) {
  struct Case {
    const char* table;
    const char* field;
  } cases[] = {
      {"{cls = 2147483648}", "Def.Role.cls"},
      {"{cls = 1.5}", "Def.Role.cls"},
      {"{cls = 'x'}", "Def.Role.cls"},
      {"{id = 1e300}", "Def.Role.id"},
      {"{name = 5}", "Def.Role.name"},
      {"{deleted = 1}", "Def.Role.deleted"},
      {"{attr = 3}", "Def.Role.attr"},
      {"{item = 'x'}", "Def.Role.item"},
      {"{item = {'x'}}", "Def.Role.item"},
      {"{item = {{stack = {}}}}", "Def.Item.stack"},
  };
  for (const Case& c : cases) {
    Def::Role role;
    try {
      ProtoLua::FromLua(Table(c.table), role);
      ADD_FAILURE() << c.table << " was taken";
    } catch (const ProtoLuaError& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << c.table << ": " << e.what();
    }
  }
  // A table that holds itself fills only as deep as the schema nests.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("SelfRole = {id = 3, hp = 4} SelfRole.attr = SelfRole "
                                                   "SelfRole.attr_solo = {SelfRole}"));
  Def::Role role;
  ProtoLua::FromLua(ScriptMgr::Instance().GetByPath("SelfRole").ToTable(), role);
  EXPECT_EQ(role.id(), 3);
  EXPECT_EQ(role.attr().hp(), 4);
  ASSERT_EQ(role.attr_solo_size(), 1);
  EXPECT_EQ(role.attr_solo(0).hp(), 4);
  ScriptMgr::Instance().ScriptDoString("SelfRole = nil");
}

// Valid role tables with values swapped for other kinds, entries dropped and records made
// to hold themselves: each fill either refuses with ProtoLuaError or gives a message whose
// table form fills the same message again.
TEST(ProtoLuaFromLua, RobustAgainstMutatedTables) {
  ScriptMgr& sm = ScriptMgr::Instance();
  ASSERT_TRUE(sm.ScriptDoString(R"(
    function MutatedRole(n)
      local s = n
      local function seed() s = (s * 1103515245 + 12345) % 2147483648 return s / 2147483648 end
      local r = { id = 42, name = "Hero", cls = 101, lvl = 3, deleted = false, attr = { hp = 5, atk = 6 },
                  item = { { id = 1, idx = 2, stack = 3 }, { id = 4 } }, quest = { { id = 9, idx = 8 } } }
      local kinds = { function() return nil end, function() return "s" end, function() return 1.5 end,
                      function() return 2^40 end, function() return true end, function() return {} end,
                      function(t) return t end, function() return -1 end, function() return 2^63 end }
      local function mutate(t, depth)
        for _, k in ipairs({ "id", "name", "cls", "lvl", "deleted", "attr", "item", "quest", "hp", "atk",
                             "idx", "stack", 1, 2 }) do
          if t[k] ~= nil and seed() < 0.3 then t[k] = kinds[1 + math.floor(seed() * #kinds)](t) end
          if type(t[k]) == "table" and depth < 3 then mutate(t[k], depth + 1) end
        end
      end
      mutate(r, 0)
      return r
    end
  )"));
  int refused = 0, taken = 0;
  for (int i = 0; i < 400; ++i) {
    lua::LuaValues out;
    ASSERT_TRUE(sm.ScriptStaticCall("MutatedRole", {lua::LuaValue(20240611 + i)}, out));
    ASSERT_FALSE(out.empty());
    Def::Role role;
    try {
      ProtoLua::FromLua(out[0].ToTable(), role);
    } catch (const ProtoLuaError&) {
      ++refused;
      continue;
    }
    ++taken;
    Def::Role again;
    ProtoLua::FromLua(ProtoLua::ToLua(role).ToTable(), again);
    EXPECT_EQ(again.SerializeAsString(), role.SerializeAsString()) << i;
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(taken, 0);
  sm.ScriptDoString("MutatedRole = nil");
}

}  // namespace
