// Damaged role and skill tables from the server, mutated under a fixed seed: each is parsed
// and applied or refused; nothing crashes, a refused table leaves its holder as it was, the
// experience array stays bounded and every lookup answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ActorTestSupport.h"
#include "Cfg/AbilityChainCD.pb.h"
#include "Cfg/AbilityDetail.pb.h"
#include "Cfg/RoleBase.pb.h"
#include "actor/ActorConfRegistry.h"
#include "actor/BattleParamMgr.h"
#include "actor/CombatConfMgr.h"
#include "actor/NPCRoleConf.h"
#include "actor/RoleExpConf.h"
#include "actor/RoleInfoMgr.h"
#include "actor/SkillConfMgr.h"
#include "support/Mutate.h"

namespace {

using namespace actortest;

using testsupport::Mutate;

// The holder's current table, to tell whether a delivery replaced it.
const void* HolderOf(int type) {
  switch (type) {
    case 100: return SkillConfMgr::Instance().mAbilityAttr.get();
    case 101: return SkillConfMgr::Instance().mChainCD.get();
    case 103: return SkillConfMgr::Instance().mAbilityDetail.get();
    case 400: return NPCRoleConf::Instance().mRoleAttr.get();
    case 403: return NPCRoleConf::Instance().mRoleAttrCalc.get();
    case 410: return RoleInfoMgr::Instance().mRoleBaseConf.get();
    case 412: return CombatConfMgr::Instance().mConf.get();
    case 413: return nullptr;
    default: return BattleParamMgr::Instance().mConf.get();
  }
}

void QueryEverything() {
  SkillConfMgr& s = SkillConfMgr::Instance();
  NPCRoleConf& n = NPCRoleConf::Instance();
  for (int lvl = -1; lvl < 30; lvl += 6) {
    EXPECT_NE(s.GetSkillAttr(1, lvl, lvl % 3), nullptr);
    s.GetMaxStar(1);
    const SkillConfMgr::AttrRow *lo, *hi;
    s.GetLevelAttrForInterpolation(1, lvl, lo, hi);
    s.GetSkillDetailConf(1);
    s.GetChainCDConf(131, lvl);
    for (float ref : {1.0f, 1.5f, 2.0f}) {
      n.GetAttr(1, ref, float(lvl));
      n.GetAttrRefOnly(ref, float(lvl) + 0.5f);
    }
    n.GetRoleAttrCalc(1, lvl);
    BattleParamMgr::Instance().ParamFromLevel(lvl * 10);
    RoleExpConf::Instance().GetMaxExpByLevel(lvl);
    RoleExpConf::Instance().GetTotalExpByLevel(lvl, 7);
    RoleInfoMgr::Instance().FindRoleBaseInfo(101);
  }
  EXPECT_LE(RoleExpConf::Instance().arExp.size(), size_t(RoleExpConf::MAX_LEVEL));
  Config::ItemAttr::Item a;
  a.set_atk(1000);
  CombatConfMgr::Instance().GetCombatForItemAttr(101, &a);
}

TEST(ActorRobustness, MutatedTablesAreAppliedOrRefused) {
  RegisterActorConfHolders();
  Config::AbilityAttr attr;
  for (int i = 0; i < 8; ++i) StarRow(attr, 1 + i / 4, i % 3, 0.5f + i, 0.01f, i % 2 ? i : 0)->set_ustatehit("1,2,3,4");
  Config::AbilityDetail detail;
  detail.add_item()->set_idx(1);
  detail.mutable_item(0)->set_mute_groups("1,3");
  Config::AbilityChainCD cd;
  cd.add_item()->set_type(131);
  cd.mutable_item(0)->set_len(2);
  Config::RoleAttr st;
  for (int ref = 1; ref <= 2; ++ref)
    for (int l = 1; l < 30; l += 9) StRow(st, ref, l, 1000 * l, 100 * l, 50 * l)->set_damresist(300);
  Config::RoleAttrCalc calc;
  for (int l = 1; l < 30; l += 9) CalcRow(calc, 1, l, 10, 5, 1);
  Config::RoleDamage dam;
  for (int l = 0; l < 30; ++l) DamRow(dam, l, 1000 + l);
  Config::RoleBase base;
  base.add_item()->set_cls(101);
  Config::RoleCombat combat;
  CombatRow(combat, 2, 0, 2.0f);
  CombatRow(combat, 1, 101, 0.5f);
  Config::RoleExp exp;
  for (int l = 0; l < 20; ++l) ExpRow(exp, l, l * 100);
  const std::pair<int, const google::protobuf::Message*> tables[] = {
      {100, &attr}, {103, &detail}, {101, &cd},     {400, &st},  {403, &calc},
      {418, &dam},  {410, &base},   {412, &combat}, {413, &exp},
  };
  std::mt19937 rng(16);
  for (const auto& [type, table] : tables) {
    const std::string valid = table->SerializeAsString();
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(type, valid)) << type;
    for (int i = 0; i < 400; ++i) {
      const void* before = HolderOf(type);
      const bool applied = ServerConfigMgr::SetConfigFromBuffer(type, Mutate(valid, rng));
      if (!applied) {
        EXPECT_EQ(HolderOf(type), before) << type;
      }
      QueryEverything();
    }
  }
}

}  // namespace

namespace {

TEST(ActorRobustness, MutatedLocalTextsGiveBoundedRows) {
  const std::string role = "cls\tname\tact\n101\tA\t1\n102\tB\t2\n103\t\t3\n";
  const std::string mul = "0\n0.1\n0.25\n1.5\n";
  std::mt19937 rng(17);
  for (int i = 0; i < 600; ++i) {
    const std::string r = Mutate(role, rng), m = Mutate(mul, rng);
    const size_t lines = size_t(std::count(r.begin(), r.end(), '\n')) + 1;
    auto t = RoleInfoMgr::ParseRoleBaseText(r);
    ASSERT_NE(t, nullptr);
    EXPECT_LT(size_t(t->item_size()), lines);  // the header never makes a row
    const auto list = CombatConfMgr::ParseNPCCombatText(m);
    EXPECT_EQ(list.size(), m.empty() ? 0 : size_t(std::count(m.begin(), m.end(), '\n')) + 1);
  }
}

}  // namespace
