// The skill ability and role tables in the running client: delivered by the test game server
// after login, alternately zlib and LZF, taken by their holders and read back by the rules
// that use them, the login's wait on the holders' completeness, and a skill item of the
// current role built with its attribute and detail rows.
#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "ActorTestSupport.h"
#include "Cfg/AbilityChainCD.pb.h"
#include "Cfg/AbilityChip.pb.h"
#include "Cfg/AbilityCost.pb.h"
#include "Cfg/AbilityDetail.pb.h"
#include "Cfg/AbilityUpgrade.pb.h"
#include "Cfg/RoleBase.pb.h"
#include "Cfg/RoleEvent.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/RoleNPCP.pb.h"
#include "actor/tables/BattleParamMgr.h"
#include "actor/tables/CombatConfMgr.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/tables/RoleExpConf.h"
#include "actor/tables/RoleInfoMgr.h"
#include "actor/RoleMath.h"
#include "actor/skill/SkillConfMgr.h"
#include "actor/skill/SkillConfUtils.h"
#include "login/LoginPreload.h"
#include "item/SkillItem.h"

namespace clienttest {
namespace {

using namespace actortest;
using namespace itemtest;

constexpr int kSkill = 1001;

class ActorTablesSessionTest : public ClientTest {
 protected:
  void DeliverTables() {
    Config::AbilityAttr attr;
    StarRow(attr, kSkill, 0, 0.5f, 0.02f);
    Config::AbilityDetail detail;
    detail.add_item()->set_idx(kSkill);
    detail.mutable_item(0)->set_cost(12.0f);
    Config::AbilityChainCD cd;
    cd.add_item()->set_type(131);
    cd.mutable_item(0)->set_len(2);
    cd.mutable_item(0)->set_cd(6.0f);
    Config::RoleAttr st;
    for (auto* r : {StRow(st, 1, 10, 1000, 1000, 500), StRow(st, 1, 20, 2001, 1000, 500)}) {
      r->set_crir(500);
      r->set_criv(1500);
    }
    Config::RoleAttrCalc calc;
    CalcRow(calc, 1, 250, 10, 5, 1);
    CalcRow(calc, 2, 0, 10, 5, 1);
    Config::RoleDamage dam;
    DamRow(dam, 0, 7);
    DamRow(dam, 1, 1000);
    DamRow(dam, 199, 2000);
    Config::RoleBase base;
    base.add_item()->set_cls(101);
    base.mutable_item(0)->set_act_id(3);
    Config::RoleExp exp;
    ExpRow(exp, 1, 100);
    ExpRow(exp, 2, 300);
    ExpRow(exp, 3, 600);
    Config::RoleCombat combat;
    CombatRow(combat, 2, 0, 2.0f);
    CombatRow(combat, 1, 0, 0.5f);
    CombatRow(combat, 2, 101, 3.0f);
    Config::ItemBase items;
    BaseRow(items, kSkill, "Slash", 6, 130);
    Config::AbilityChip chip;
    chip.add_item()->set_star(0);
    chip.mutable_item(0)->set_cost_num(15);
    Config::AbilityUpgrade upg;
    upg.add_item()->set_idx(kSkill);
    upg.mutable_item(0)->set_cost_id(4);
    upg.mutable_item(0)->set_role_lvl(8);
    Config::AbilityCost cost;
    cost.add_item()->set_idx(4);
    cost.mutable_item(0)->set_lvl(10);
    cost.mutable_item(0)->set_item_num(250);
    Config::RoleEvent ev;
    ev.add_item()->set_id(3);
    ev.mutable_item(0)->set_vip(2);
    Config::RoleNPC npc;
    npc.add_item()->set_idx(9001);
    npc.mutable_item(0)->set_type("npcp");
    npc.mutable_item(0)->set_resistance("nohitflybati");
    Config::RoleNPCP npcp;
    npcp.add_item()->set_idx(9001);
    npcp.mutable_item(0)->set_sk11(kSkill);
    Send("Msg.GetConfig.Res", itemtest::Delivery({
        {100, &attr},  {103, &detail}, {101, &cd},   {400, &st},   {403, &calc},  {418, &dam},
        {410, &base},  {412, &combat}, {413, &exp},  {220, &items}, {105, &chip}, {106, &upg},
        {107, &cost},  {402, &ev},     {414, &npc},  {420, &npcp},
    }));
    Sync();
  }
};

TEST_F(ActorTablesSessionTest, LoginWaitsForTheHoldersOwnCompleteness) {
  LoginAsHero();
  RoleExpConf::Instance().arExp.clear();  // the holder outlives a session
  // Arrived but without a standard set: the NPC holder is not complete, nor is an empty
  // experience table.
  Msg::GetConfig::Res delivery;
  int n = 0;
  // A version of their own, so that the full tables later are not taken from the cache.
  for (int type : {400, 403, 414, 420, 413}) {
    *delivery.add_data() = Record(type, Config::RoleAttr(), n++ % 2);
    delivery.mutable_data(delivery.data_size() - 1)->set_md5("empty");
  }
  Send("Msg.GetConfig.Res", delivery);
  Sync();
  EXPECT_FALSE(NPCRoleConf::Instance().data_complete());
  EXPECT_FALSE(LoginPreload::DataComplete("RoleExpConf"));
  EXPECT_FALSE(LoginPreload::DataComplete("NPCRoleConf"));
  DeliverTables();
  EXPECT_TRUE(LoginPreload::DataComplete("NPCRoleConf"));
  EXPECT_TRUE(LoginPreload::DataComplete("RoleExpConf"));
}

TEST_F(ActorTablesSessionTest, DeliveredTablesReachTheirHoldersAndRules) {
  LoginAsHero();
  DeliverTables();
  // Skill: 0.5 + 0.02 × 10 shows as 70 %.
  auto sk = SkillConfMgr::Instance().GetSkillAttr(kSkill, 10, 0);
  EXPECT_EQ(RoundHalfEvenToInt(sk->dam() * 100.0f), 70);
  EXPECT_EQ(SkillConfUtils::DamPercentText(sk->dam()), "70%");
  // Star-up, learning and level cost of the skill.
  SkillConfMgr& skills = SkillConfMgr::Instance();
  ASSERT_NE(skills.GetUpStarConf(0), nullptr);
  EXPECT_EQ(skills.GetUpStarConf(0)->cost_num(), 15);
  ASSERT_NE(skills.GetAbilityUpgrade(kSkill), nullptr);
  EXPECT_EQ(skills.GetAbilityUpgrade(kSkill)->role_lvl(), 8);
  ASSERT_NE(skills.GetAbilityUpgradeCost(skills.GetAbilityUpgrade(kSkill)->cost_id(), 10), nullptr);
  EXPECT_EQ(skills.GetAbilityUpgradeCost(4, 10)->item_num(), 250);
  // The fighter NPC and its gear, the gift row.
  ASSERT_NE(NPCRoleConf::Instance().Find(9001), nullptr);
  EXPECT_EQ(NPCRoleConf::Instance().Find(9001)->resistance(), "nohitflybati");
  ASSERT_NE(NPCRoleConf::Instance().FindNPCP(9001), nullptr);
  EXPECT_EQ(NPCRoleConf::Instance().FindNPCP(9001)->sk11(), kSkill);
  ASSERT_NE(RoleInfoMgr::Instance().FindRoleEventInfo(3), nullptr);
  EXPECT_EQ(RoleInfoMgr::Instance().FindRoleEventInfo(3)->vip(), 2);
  // The login's loading step asks the holders themselves.
  for (const char* holder : {"SkillConfMgr", "NPCRoleConf", "RoleExpConf", "CombatConfMgr"})
    EXPECT_TRUE(LoginPreload::DataComplete(holder)) << holder;
  ASSERT_NE(SkillConfMgr::Instance().GetSkillDetailConf(kSkill), nullptr);
  EXPECT_FLOAT_EQ(SkillConfMgr::Instance().GetSkillDetailConf(kSkill)->cost(), 12.0f);
  EXPECT_FLOAT_EQ(SkillConfMgr::Instance().GetChainCDConf(131, 2)->cd(), 6.0f);
  // Standard set between levels 10 and 20: 500.5 rounds to 500.
  EXPECT_EQ(NPCRoleConf::Instance().GetAttrRefOnly(1, 15)->hp(), 1500);
  // Battle parameters: 250 uses the row of 199, 0 the row of 1.
  EXPECT_EQ(BattleParamMgr::Instance().ParamFromLevel(250)->crir_param(), 2000);
  EXPECT_EQ(BattleParamMgr::Instance().ParamFromLevel(0)->crir_param(), 1000);
  // NPC types of level 250 and 0 are converted with the rows of 199 (crir 500/2000 → 0.25) and
  // of 1 (500/1000 → 0.5): expected hits 1.125 and 1.25 times 700.
  auto high = NPCRoleConf::Instance().GetAttr(1, 1, 250);
  auto low = NPCRoleConf::Instance().GetAttr(2, 1, 0);
  ASSERT_TRUE(high && low);
  EXPECT_EQ(high->level(), 250);
  EXPECT_EQ(high->hp(), 7875);
  EXPECT_EQ(high->atk(), 2001 / 5 + 500);
  EXPECT_EQ(low->hp(), 8750);
  EXPECT_EQ(low->atk(), 1000 / 5 + 500);
  EXPECT_EQ(RoleInfoMgr::Instance().FindRoleBaseInfo(101)->act_id(), 3);
  // Experience bar of a level-2 role with 200: 100 of 200.
  const int lo = RoleExpConf::Instance().GetMaxExpByLevel(1), hi = RoleExpConf::Instance().GetMaxExpByLevel(2);
  EXPECT_EQ(200 - lo, 100);
  EXPECT_EQ(hi - lo, 200);
  // Combat power of atk 10, hp 100: 70 with the default weights, 80 for class 101.
  Config::ItemAttr::Item a;
  a.set_atk(10);
  a.set_hp(100);
  EXPECT_EQ(CombatConfMgr::Instance().GetCombatForItemAttr(102, &a), 70);
  EXPECT_EQ(CombatConfMgr::Instance().GetCombatForItemAttr(101, &a), 80);
  EXPECT_TRUE(CombatConfMgr::Instance().data_complete());
  EXPECT_TRUE(RoleExpConf::Instance().data_complete());

  // A skill item of the current role finds its rows.
  Msg::SetCurrentRole::Res cur;
  cur.set_id(kHero);
  cur.mutable_role()->set_id(kHero);
  cur.mutable_role()->set_name("Hero");
  auto* it = cur.mutable_role()->add_item();
  it->set_id(55);
  it->set_idx(kSkill);
  it->set_stack(1);
  it->set_lvl(10);
  Send("Msg.SetCurrentRole.Res", cur);
  Sync();
  ASSERT_NE(me(), nullptr);
  auto* skill = dynamic_cast<const SkillItem*>(me()->mSkills->FindById(55).get());
  ASSERT_NE(skill, nullptr);
  EXPECT_NE(skill->skattr, nullptr);
  EXPECT_NE(skill->skdetail, nullptr);
}

}  // namespace
}  // namespace clienttest
