// The main role's script facade and the Lua response handlers in the running client: Lua
// chunks call the facade against the test game server, which sees the requests they build;
// the reads answer from the role record the server delivered.
#include <string>
#include <vector>

#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "Msg/GetItems.pb.h"
#include "Msg/GetRoles.pb.h"
#include "Msg/OperItems.pb.h"
#include "lobby/PlayerPVEHistory.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

using namespace itemtest;

constexpr int kWashable = 960001, kPlain = 960002;

class MainRoleFacadeLoopbackTest : public ClientTest {
 protected:
  void LoadScripts() {
    ScriptMgr::Instance()._LoadTextAssets(
        {std::make_shared<const TextAsset>(TextAsset{"Game", "Game = { Start = function() end }"})});
  }
  // A hero whose bag holds a washable item (dimension 21) and a plain one.
  void EnterWithBag() {
    LoginAsHero();
    LoadScripts();
    Config::ItemBase base;
    BaseRow(base, kWashable, "Ring", 2, 7, 1);
    BaseRow(base, kPlain, "Stone", 2, 7, 99);
    Send("Msg.GetConfig.Res", Delivery({{220, &base}}));
    Msg::GetItems::Res items;
    Def::Item washable = ItemRecord(1, kWashable);
    washable.mutable_rnd_attr()->add_dim()->set_type(21);
    *items.add_item() = washable;
    *items.add_item() = ItemRecord(2, kPlain, 0, 0, 5);
    Send("Msg.GetItems.Res", items);
    Sync();
  }
  static bool Run(const std::string& chunk, lua::LuaValue* out = nullptr) {
    return ScriptMgr::Instance().ScriptDoString(
        "local M = ScriptInterface.MainRoleScriptInterface\nlocal U = PlayerItemUtils\n" + chunk, out);
  }
  // What the server saw of the item and role requests, one line each.
  std::vector<std::string> Requests() {
    std::vector<std::string> out;
    for (const ClientFrame& f : Sync()) {
      if (f.name == "Msg.OperItems.Req") {
        Msg::OperItems::Req r;
        EXPECT_TRUE(r.ParseFromString(f.body));
        std::string line = "oper " + std::to_string(r.oper()) + " id " + std::to_string(r.id());
        if (r.type()) line += " type " + std::to_string(r.type());
        if (r.mask()) line += " mask " + std::to_string(r.mask());
        if (r.num()) line += " num " + std::to_string(r.num()) + " field " + std::to_string(r.field());
        for (const Def::Item& it : r.item()) line += " item " + std::to_string(it.id());
        out.push_back(line);
      } else if (f.name == "Msg.GetRoles.Req") {
        Msg::GetRoles::Req r;
        EXPECT_TRUE(r.ParseFromString(f.body));
        std::string line = "roles " + std::to_string(r.oper());
        for (int64_t id : r.rid()) line += " " + std::to_string(id);
        out.push_back(line);
      }
    }
    return out;
  }
};

TEST_F(MainRoleFacadeLoopbackTest, ItemAndRoleRequestsCarryTheirOperAndFields) {
  EnterWithBag();
  struct Case {
    const char* chunk;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      // No attribute chosen: every attribute type may change, but only bits 1..30.
      {"M.WashProfessional(U.GetItemPart(7, 960001), 1, 0, 0, 0)", {"oper 200216 id 1 type 21 mask 2147483646"}},
      {"M.WashProfessional(U.GetItemPart(7, 960001), 1, 1, 1, 12)", {"oper 200216 id 1 type 21 mask 2"}},
      // Without the dimension the choice is ignored.
      {"M.WashProfessional(U.GetItemPart(7, 960002), 1, 2, 0, 0)", {"oper 200216 id 2 type 21 mask 2147483646"}},
      {"M.WashProfessional(nil, 1, 1, 0, 0)", {}},
      // The attribute type is index + 20: the last index that still names one, and the next.
      {"M.WashProfessional(U.GetItemPart(7, 960001), 2147483627, 0, 0, 0)",
       {"oper 200216 id 1 type 2147483647 mask 2147483646"}},
      {"M.WashProfessional(U.GetItemPart(7, 960001), 2147483628, 0, 0, 0)", {}},
      {"M.WashProfessional('not an item', 1, 1, 0, 0)", {}},
      {"M.SendArmItem(960001, 0)", {"oper 200302 id 1 num 1 field 0"}},
      {"M.SellItemIdx(960002)", {"oper 200106 id 0 item 2"}},
      {"M.SellItem(U.GetItemPart(7, 960001))", {"oper 200106 id 0 item 1"}},
      {"M.SellItemIdx(960099)", {}},
      {"M.SendRushCHALLENGERoles()", {"roles 104055 42"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    ASSERT_TRUE(Run(c.chunk));
    EXPECT_EQ(Requests(), c.sent);
  }
}

TEST_F(MainRoleFacadeLoopbackTest, ReadsAnswerFromTheMainRoleRecord) {
  LoginAsHero();
  LoadScripts();
  Def::Role& r = me()->mRoleInfo;
  r.set_cls(3);
  Def::RoleAttr* base = r.add_attr_solo();
  base->set_hp(900);
  base->set_damresist(17);
  for (auto [type, num] : {std::pair{4, 1}, {5, 3}, {6, 2}}) {
    Def::Counter c;
    c.set_type(type);
    c.set_num(num);
    me()->UpdateCounter(c);
  }
  Def::Level passed;
  passed.set_scene(801);
  passed.set_star(2);
  PlayerPVEHistory::Instance().AddUpdate(passed, false);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "Titles = { Of = function(n) return 'Hall ' .. n end, None = function() end }"));
  struct Case {
    const char* expr;
    std::string value;
  };
  const Case cases[] = {
      {"M.GetSelfIdString()", "42"},
      {"M.GetRoleInfo().cls .. ' ' .. M.GetRoleInfo().id", "3 42"},
      {"M.GetCounter(5).num .. ' ' .. tostring(M.GetCounter(9))", "3 nil"},
      {"M.GetHistoryStar(801) .. ' ' .. M.GetHistoryStar(802)", "2 0"},
      {"M.GetDuildDungeonTitle('Titles.Of', 7)", "Hall 7"},
      {"M.GetDuildDungeonTitle('Titles.None', 7) .. '|' .. M.GetDuildDungeonTitle('Titles.Missing', 7)", "|"},
      {"M.GetPlayerType()", "3"},
      {"M.GetCounterNum(5, 7)", "3"},
      {"M.GetCounterNum(8, 7)", "7"},
      {"#M.GetCountersInRange(5, 5) .. ':' .. M.GetCountersInRange(5, 5)[1].num", "1:3"},
      {"#M.FindCounterByType(4, 6)", "3"},
      {"M.GetOperItemsMask(1, 1, 12)", "2"},
      {"M.GetOperItemsMask(0, 0, 0)", "0"},
      {"M.GetPowerOfRoleAttrType(10)", "1024"},
      {"M.GetRoleBaseAttrValue(1)", "900"},
      {"M.GetRoleBaseAttrValue(0) + M.GetRoleBaseAttrValue(11)", "0"},
      {"M.GetRoleBaseListAttrs(0)[1] .. ',' .. M.GetRoleBaseListAttrs(0)[10]", "900,17"},
  };
  for (const Case& c : cases) {
    lua::LuaValue v;
    ASSERT_TRUE(Run(std::string("return ") + c.expr, &v)) << c.expr;
    EXPECT_EQ(v.ToString(), c.value) << c.expr;
  }
  // An entry past the list is a script error, not a crash.
  EXPECT_FALSE(Run("return M.GetRoleBaseListAttrs(1)"));
}

// Before a role is chosen the reads give their defaults, and what needs the role fails the
// calling script without sending anything.
TEST_F(MainRoleFacadeLoopbackTest, WithoutAMainRoleDefaultsOrAScriptError) {
  LoginOnly();
  Sync();
  LoadScripts();
  lua::LuaValue v;
  ASSERT_TRUE(Run("return M.GetCounterNum(5, 7) .. ' ' .. M.GetSelfId() .. ' ' .. M.GetCounterConfNumWVIP(5, 7)", &v));
  EXPECT_EQ(v.ToString(), "7 0 0");
  for (const char* chunk : {"M.GetPlayerType()", "M.SendRushCHALLENGERoles()", "M.GetRoleBaseAttrValue(1)"})
    EXPECT_FALSE(Run(chunk)) << chunk;
  EXPECT_EQ(Requests(), std::vector<std::string>{});
}

// A Lua handler runs for each response of its name; a second registration replaces the first
// and an empty path removes it.
TEST_F(MainRoleFacadeLoopbackTest, LuaResponseHandlersAreReplacedAndRemoved) {
  LoginAsHero();
  LoadScripts();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    heard = ''
    Probe = { A = function(m) heard = heard .. 'a' .. type(m) end, B = function(m) heard = heard .. 'b' end }
    local N = ScriptInterface.NetworkScriptInterface
    N.RegisterLuaHandler('Msg.GetRoles.Res', 'Probe.A')
  )"));
  Msg::GetRoles::Res res;
  res.set_oper(104055);
  auto heard = [&] {
    Send("Msg.GetRoles.Res", res);
    Sync();
    lua::LuaValue v;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString("return heard", &v));
    return v.ToString();
  };
  EXPECT_EQ(heard(), "atable");
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "ScriptInterface.NetworkScriptInterface.RegisterLuaHandler('Msg.GetRoles.Res', 'Probe.B')"));
  EXPECT_EQ(heard(), "atableb");
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "ScriptInterface.NetworkScriptInterface.RegisterLuaHandler('Msg.GetRoles.Res', '')"));
  EXPECT_EQ(heard(), "atableb");
}

// A script that keeps the main role's equipment or skill list reads it as gone once the role
// is cleared: a call then fails the script instead of reaching freed memory.
TEST_F(MainRoleFacadeLoopbackTest, TheRolesListsAScriptKeepsReadAsGoneOnceTheRoleIsCleared) {
  EnterWithBag();
  ASSERT_TRUE(Run("KeptEquip = M.EquipList KeptSkills = M.SkillList "
                  "assert(KeptEquip:Count() >= 0 and KeptSkills:FindByIndex(1) == nil)"));
  client().ClearCurrentRoleData();
  EXPECT_FALSE(Run("return KeptEquip:Count()"));
  EXPECT_FALSE(Run("return KeptSkills:FindByIndex(1)"));
  EXPECT_TRUE(Run("KeptEquip, KeptSkills = nil"));
}

}  // namespace
}  // namespace clienttest
