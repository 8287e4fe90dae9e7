// The scripts' configuration facade in the running client: quest base rows as delivered
// copies that survive a redelivery, table requests on the game link, and every table holder
// read from Lua against delivered tables.
#include <gtest/gtest.h>

#include "../../app/ClientFixture.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/AbilityDetail.pb.h"
#include "Cfg/ChargeBase.pb.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/GuildBase.pb.h"
#include "Cfg/ItemCombine.pb.h"
#include "Cfg/ItemDress.pb.h"
#include "Cfg/ItemExp.pb.h"
#include "Cfg/ItemFieldLimit.pb.h"
#include "Cfg/ItemFuse.pb.h"
#include "Cfg/ItemGroup.pb.h"
#include "Cfg/LocaleMessage.pb.h"
#include "Cfg/QuestDetail.pb.h"
#include "Cfg/RankReward.pb.h"
#include "Cfg/ResCode.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "Cfg/SysTimer.pb.h"
#include "Msg/GetConfig.pb.h"
#include "combat/UstateConfig.h"
#include "data/ConfigMgr.h"
#include "data/NPCDialogConf.h"
#include "features/quest/QuestConfMgr.h"

namespace clienttest {
namespace {

using itemtest::Delivery;
using itemtest::Record;

// Gives all rows of a table one shared name, so that a row read later tells which delivery it came
// from: the redelivery test builds one table named "first" and the next named "second". The pairs
// are index and type, in that order.
Config::QuestBase BaseTable(std::initializer_list<std::pair<int32_t, int32_t>> idxType, const char* name) {
  Config::QuestBase t;
  for (auto [idx, type] : idxType) {
    auto* r = t.add_item();
    r->set_idx(idx);
    r->set_type(type);
    r->set_name(name);
  }
  return t;
}

// Each test starts logged in as the hero and works on process-wide holders and on Lua globals. A
// test that fills another holder has to consider what the next test will find there, since the
// tear-down here clears only the quest tables.
class ConfigFacadeLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    LoginAsHero();
  }
  void TearDown() override {
    // The quest holder is a singleton and could carry its rows into the next test. The first test
    // expects an empty list before it delivers anything, so the rows go before the base class
    // tears down.
    QuestConfMgr::Instance().Clear();
    ClientTest::TearDown();
  }
  // Sends the quest base table as a single record of type 304 and syncs before returning, so a
  // caller can read the new rows at once.
  void Deliver(const Config::QuestBase& base, const char* version) {
    Msg::GetConfig::Res res;
    *res.add_data() = Record(304, base, 1);
    // The caller's version makes the md5 differ between deliveries ("b.1", then "b.2"), so the
    // second cannot pass for a repeat of the first. It is set after the record is copied in, which
    // makes it the value that goes out.
    res.mutable_data(0)->set_md5(std::string("b.") + version);
    Send("Msg.GetConfig.Res", res);
    Sync();
  }
  // Takes an expression, not a statement, because "return " is put in front of it; assignments
  // have to go through ScriptDoString directly. A script error is recorded together with the
  // expression but does not stop the test, as the fatal ASSERT macros cannot be used in a function
  // that returns a value.
  lua::LuaValue Eval(const std::string& expr) {
    lua::LuaValue v;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString("return " + expr, &v)) << expr;
    return v;
  }
};

TEST_F(ConfigFacadeLoopbackTest, QuestBaseRowsReachLuaAsCopiesThatOutliveARedelivery) {
  const char* cfg = "ScriptInterface.ConfigMgrInterface";
  // Lua's length operator raises an error on nil, so this also demands an empty list, not nil,
  // before the first delivery.
  EXPECT_EQ(Eval(std::string("#") + cfg + ".GetQuestBaseList(2)"), lua::LuaValue(0));  // no table yet
  Deliver(BaseTable({{1000001, 2}, {1000002, 3}, {1000003, 2}}, "first"), "1");
  // "kept" is a Lua global on purpose: it has to last across the separate script calls and the
  // second delivery below.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(std::string("kept = ") + cfg + ".GetQuestBaseList(2)"));
  EXPECT_EQ(Eval("#kept"), lua::LuaValue(2));
  // Of the types 2, 3, 2 only the first and third rows match, and Lua counts from 1, so entry 2 is
  // 1000003 and not 1000002.
  EXPECT_EQ(Eval("kept[2].idx"), lua::LuaValue(1000003));
  Deliver(BaseTable({{1000004, 2}}, "second"), "2");
  EXPECT_EQ(Eval("kept[1].name"), lua::LuaValue("first"));
  // A fresh call starts with the row of the second delivery, which shows that the new table did
  // arrive. Without this the check on the kept rows would also pass if the redelivery had been
  // ignored.
  EXPECT_EQ(Eval(std::string(cfg) + ".GetQuestBaseList(2)[1].idx"), lua::LuaValue(1000004));
  // Holders of the higher areas are reachable by name.
  EXPECT_TRUE(Eval(std::string(cfg) + ".ShopMgr").IsObject());
  EXPECT_TRUE(Eval(std::string(cfg) + ".UstateConfigMgr").IsObject());
}

// One small table for each holder whose rows the script below reads.
struct HolderTables {
  Config::ItemBase itemBase;
  Config::ItemExp itemExp;
  Config::ItemFieldLimit fieldLimit;
  Config::ItemFuse fuse;
  Config::ItemCombine combine;
  Config::ItemDress dress;
  Config::ItemGroup group;
  Config::GuildBase guild;
  Config::ChargeBase charge;
  Config::CounterBase counter;
  Config::ResCode resCode;
  Config::LocaleMessage message;
  Config::AbilityDetail skill;
  Config::RoleNPC npc;
  Config::SysTimer timer;
  Config::RankReward rankRew;
  Config::QuestDetail quest;
  Config::SceneBase scene;

  // The values here are the ones the cases of the Lua script expect, so a change to a row needs
  // the same change in its case. Keys and payloads differ within a row, so a lookup that uses or
  // returns the wrong field shows up as a mismatch.
  HolderTables() {
    itemtest::BaseRow(itemBase, 501, "Sword", 1, 2);
    itemtest::BaseRow(itemBase, 502, "Shield", 1, 3);
    auto* exp = itemExp.add_item();
    exp->set_idx(7);
    exp->set_exp(700);
    auto* lim = fieldLimit.add_item();
    // This table is keyed by field, and the script's Find(3) expects the limit 30 itself, where
    // most other lookups answer a row.
    lim->set_field(3);
    lim->set_lvl(30);
    auto* fu = fuse.add_item();
    fu->set_idx(11);
    fu->set_cost_num(4);
    auto* co = combine.add_item();
    co->set_idx(12);
    co->set_rate(55);
    auto* dr = dress.add_item();
    dr->set_idx(13);
    dr->set_weapon("blade_13");
    auto* gr = group.add_item();
    // The script looks the row up by its group 14 and expects index 1401, so a lookup by index
    // would not find it.
    gr->set_idx(1401);
    gr->set_group(14);
    auto* gu = guild.add_item();
    gu->set_lvl(2);
    gu->set_member(25);
    auto* ch = charge.add_item();
    ch->set_idx(15);
    ch->set_name("Gold pack");
    auto* cn = counter.add_item();
    cn->set_idx(16);
    cn->set_val(9);
    auto* rc = resCode.add_item();
    rc->set_code(17);
    rc->set_info("Not enough gold");
    auto* lm = message.add_item();
    lm->set_idx(18);
    lm->set_msg("first words");
    auto* sk = skill.add_item();
    sk->set_idx(19);
    sk->set_act_id(190);
    auto* np = npc.add_item();
    np->set_idx(20);
    np->set_name("Smith");
    auto* ti = timer.add_item();
    ti->set_idx(21);
    ti->set_brief("boss hour");
    auto* rr = rankRew.add_item();
    // The list is asked for by type 3, not by index 22; its first entry then has to give 501 as
    // idx_a.
    rr->set_idx(22);
    rr->set_type(3);
    rr->set_rank(1);
    rr->set_idx_a(501);
    auto* qd = quest.add_item();
    qd->set_idx(23);
    auto* sc = scene.add_item();
    sc->set_idx(24);
  }
  // Pairs each table with the type number it is delivered under. A wrong number would send a table
  // to another holder or to none; 250 for the messages is the number the redelivery test below
  // uses as well. The tables are passed by address, so they stay members that live through the
  // call.
  Msg::GetConfig::Res Res() const {
    return Delivery({{220, &itemBase}, {219, &itemExp}, {230, &fieldLimit}, {218, &fuse}, {221, &combine},
                     {229, &dress}, {226, &group}, {140, &guild}, {130, &charge}, {901, &counter},
                     {999, &resCode}, {250, &message}, {103, &skill}, {414, &npc}, {600, &timer},
                     {900, &rankRew}, {300, &quest}, {500, &scene}});
  }
};

// The script reads every holder property and, where the fixture delivered a table, a row
// field and a missing row; it answers with one line per mismatch.
constexpr const char* kHolderScript = R"lua(
local C = ScriptInterface.ConfigMgrInterface
local holders = {
  "ItemProMgr", "MonumentPro", "EquipProMgr", "DressProMgr", "CombineConfMgr", "ItemGroupMgr",
  "ItemGroupExConf", "SceneConfMgr", "QuestConfMgr", "CounterConfMgr", "RoleInfoMgr", "NPCRoleConfMgr",
  "CheckInConfMgr", "AnyConfMgr", "ResCodeMgr", "RankRewConfMgr", "SkillConfMgr", "ItemFieldLimitConf",
  "ArenaRoleDataMgr", "SystemCombatMgr", "DungeonConf", "GuildBaseConf", "ChargeConf", "ActivityConf",
  "SysTimerConf", "ShopMgr", "NPCDialogConf", "UstateConfigMgr", "LocalMessageConf", "ItemExpMgr",
  "GachaConf", "ItemFuseConfigMgr", "AbyssBoxConfMgr", "WorldBossMgr",
}
-- Holders not published yet.
local later = {}
local cases = {
  { "ItemProMgr", function(h) return h:Find(501).name end, "Sword" },
  { "ItemProMgr", function(h) return h:Find("Shield").idx end, 502 },
  { "ItemProMgr", function(h) return h:FindItemBaseIdx("Shield") end, 502 },
  { "ItemProMgr", function(h) return #h:GetAllItemPro() end, 2 },
  { "ItemProMgr", function(h) return h.data_complete end, true },
  { "ItemExpMgr", function(h) return h:Find(7).exp end, 700 },
  { "ItemFieldLimitConf", function(h) return h:Find(3) end, 30 },
  { "ItemFuseConfigMgr", function(h) return h:GetConfigByDestItemIdx(11).cost_num end, 4 },
  { "CombineConfMgr", function(h) return h:GetConfByDestItem(12).rate end, 55 },
  { "DressProMgr", function(h) return h:GetByIdx(13).weapon end, "blade_13" },
  { "ItemGroupMgr", function(h) return h:GetAGroupConf(14).idx end, 1401 },
  { "GuildBaseConf", function(h) return h:GetGuildBaseByLvl(2).member end, 25 },
  { "ChargeConf", function(h) return h:FindChargeBase(15).name end, "Gold pack" },
  { "CounterConfMgr", function(h) return h:GetCounterConf(16).val end, 9 },
  { "ResCodeMgr", function(h) return h:GetMsg(17) end, "Not enough gold" },
  { "LocalMessageConf", function(h) return h:GetMesById(18).msg end, "first words" },
  { "SkillConfMgr", function(h) return h:GetSkillDetailConf(19).act_id end, 190 },
  { "NPCRoleConfMgr", function(h) return h:Find(20).name end, "Smith" },
  { "SysTimerConf", function(h) return h:FindSysTimerBase(21).brief end, "boss hour" },
  { "RankRewConfMgr", function(h) return h:GetRankRewList(3)[1].idx_a end, 501 },
  { "QuestConfMgr", function(h) return h:GetQuestDetailConf(23).idx end, 23 },
  { "SceneConfMgr", function(h) return h:GetSceneConf(24).idx end, 24 },
  { "NPCDialogConf", function(h) return h:GetDlgByID(5).arDlg[2].text end, "Hand it over" },
  { "NPCDialogConf", function(h) return #h:GetDlgByID(5).arDlg end, 2 },
  -- Lookups that find nothing answer nil, not a row.
  { "ItemProMgr", function(h) return h:Find(9999) end, nil },
  { "ItemExpMgr", function(h) return h:Find(9999) end, nil },
  { "ItemFuseConfigMgr", function(h) return h:GetConfigByDestItemIdx(9999) end, nil },
  { "DressProMgr", function(h) return h:GetByIdx(9999) end, nil },
  { "GuildBaseConf", function(h) return h:GetGuildBaseByLvl(9999) end, nil },
  { "LocalMessageConf", function(h) return h:GetMesById(9999) end, nil },
  { "SceneConfMgr", function(h) return h:GetSceneConf(9999) end, nil },
  { "NPCDialogConf", function(h) return h:GetDlgByID(9999) end, nil },
  { "AnyConfMgr", function(h) return h:GetConf(9999) end, nil },
  { "EquipProMgr", function(h) return h:GetUpgradeConfList(9999) end, nil },
  { "WorldBossMgr", function(h) return h:getMyRank() end, nil },
  -- Without a monument table there are no goals and no rewards.
  { "MonumentPro", function(h) return h.data_complete end, false },
  { "MonumentPro", function(h) return h:IsMonumentHasReward(h:GetLstReward()) end, false },
}
local bad = {}
for _, name in ipairs(holders) do
  local h = C[name]
  if later[name] then
    if h ~= nil then bad[#bad + 1] = name .. " is there already" end
  elseif type(h) ~= "userdata" then
    bad[#bad + 1] = name .. " is not a holder"
  elseif C[name] ~= h then
    bad[#bad + 1] = name .. " is not one holder"
  end
end
for i, c in ipairs(cases) do
  local ok, got = pcall(c[2], C[c[1]])
  if not ok or got ~= c[3] then
    bad[#bad + 1] = c[1] .. " case " .. i .. ": " .. tostring(got) .. " ~= " .. tostring(c[3])
  end
end
return table.concat(bad, "\n")
)lua";

// The script runs each lookup under pcall and collects the mismatches, so one failing holder does
// not hide the others. If the guild row held 24 members, the output would have the line
// "GuildBaseConf case 12: 24 ~= 25". Each holder property is also read twice and must give the
// same object both times.
TEST_F(ConfigFacadeLoopbackTest, EveryHolderPropertyReadsItsDeliveredRows) {
  Send("Msg.GetConfig.Res", HolderTables().Res());
  Sync();
  // Dialogs come from tab-separated text with a header line, not from a delivered table. Both
  // lines have id 5 and so form one dialog of two entries, the second being "Hand it over". This
  // has to be loaded before the script runs.
  NPCDialogConf::Instance().LoadDlgText("id\tnpc\ttext\tscript\n5\t0\tWe meet\t\n5\t4\tHand it over\t\n");
  lua::LuaValue out;
  // Stops the test if the script itself fails, since the output would then hold no list of
  // mismatches to compare.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(kHolderScript, &out));
  EXPECT_EQ(out.ToString(), "");
}

TEST_F(ConfigFacadeLoopbackTest, AKeptRowOutlivesARedeliveryOfItsTable) {
  // The message holder answers from inside its table: a row that pointed there would dangle.
  const auto deliver = [&](const char* text, const char* version) {
    Config::LocaleMessage t;
    auto* r = t.add_item();
    r->set_idx(18);
    r->set_msg(text);
    Msg::GetConfig::Res res;
    *res.add_data() = Record(250, t, 0);
    // Each delivery carries its own md5, "m.1" and then "m.2", so the second is not a repeat of
    // the first.
    res.mutable_data(0)->set_md5(version);
    Send("Msg.GetConfig.Res", res);
    Sync();
  };
  deliver("first words", "m.1");
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "kept = ScriptInterface.ConfigMgrInterface.LocalMessageConf:GetMesById(18)"));
  deliver("second words", "m.2");
  EXPECT_EQ(Eval("kept.msg"), lua::LuaValue("first words"));
  // Reads the row anew to prove that the second table replaced the first; only then does the
  // unchanged text in "kept" mean that the copy outlived its table.
  EXPECT_EQ(Eval("ScriptInterface.ConfigMgrInterface.LocalMessageConf:GetMesById(18).msg"),
            lua::LuaValue("second words"));
  // Changing the copy leaves the holder's row alone.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("kept.msg = 'scribbled'"));
  EXPECT_EQ(Eval("ScriptInterface.ConfigMgrInterface.LocalMessageConf:GetMesById(18).msg"),
            lua::LuaValue("second words"));
}

TEST_F(ConfigFacadeLoopbackTest, AUstateRecordKeptByLuaOutlivesAReload) {
  // A reload drops every record of the store; Lua keeps its own share and copies of the parts.
  ConfigMgr::Instance().SetConfigText(
      "Ustate", R"(<L><Ustate id="1"><UIDisplay icon="IconFury"/><Logic type="ACRatio" ValueConst="0.3"/></Ustate></L>)");
  // Drops the store after the text is set, so that the script's next access cannot meet one built
  // from earlier text.
  UstateConfigMgr::s_Instance.reset();
  // Keeps three things: the record, its display part and its first logic entry, which GetLogic
  // counts from 0. The "kept and" guards let the script finish when the record is not found, so
  // the check after it reports that instead of an indexing error.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "local m = ScriptInterface.ConfigMgrInterface.UstateConfigMgr "
      "kept = m:Find(1) shown = kept and kept.DisplayConf logic = kept and kept:GetLogic(0)"));
  ASSERT_TRUE(Eval("kept").IsObject());
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("ScriptInterface.ConfigMgrInterface.UstateConfigMgr:ReloadConf()"));
  // The next three checks read the record and both parts separately, because each is held by its
  // own Lua global and could be lost on its own.
  EXPECT_EQ(Eval("kept.nID"), lua::LuaValue(1));
  EXPECT_EQ(Eval("shown.sIcon"), lua::LuaValue("IconFury"));
  EXPECT_EQ(Eval("logic.sType"), lua::LuaValue("ACRatio"));
  // The reload also has to fill the store again from the same text; a store left empty would pass
  // the checks above.
  EXPECT_EQ(Eval("ScriptInterface.ConfigMgrInterface.UstateConfigMgr:Find(1).nID"), lua::LuaValue(1));
}

TEST_F(ConfigFacadeLoopbackTest, ATableRequestGoesOutWithoutAVersion) {
  // Takes the frames left from the login out of the way, so that the loop below sees only what the
  // script call sends.
  Sync();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("ScriptInterface.ConfigMgrInterface.SendGetConfig(702)"));
  // Counts the requests instead of stopping at the first, so sending the same request twice fails
  // the test just as sending none does.
  int seen = 0;
  for (const ClientFrame& f : Sync())
    if (f.name == "Msg.GetConfig.Req") {
      Msg::GetConfig::Req req;
      ASSERT_TRUE(req.ParseFromString(f.body));
      EXPECT_EQ(req.type(), 702);
      EXPECT_EQ(req.md5(), "");
      ++seen;
    }
  EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace clienttest
