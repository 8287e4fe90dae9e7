// Battle skills in the running client: the main role's combination skills, delivered with
// their tables by the test game server, become a chain when the role is built in a fight,
// and taps on the battle button every half second run its stages, each entering its act (the
// acts stand in the enciphered act bundle, where the state machine looks them up), before the
// chain's cool-down row starts.
#include <filesystem>
#include <functional>
#include <fstream>

#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/AbilityChainCD.pb.h"
#include "Cfg/AbilityDetail.pb.h"
#include "Cfg/RoleBase.pb.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "data/EncryptUtil.h"
#include "data/EnginePlatformUtils.h"
#include "platform/engine/AssetBundle.h"
#include "actor/CharacterTestSupport.h"

namespace clienttest {
namespace {

using namespace itemtest;

// Each skill act lasts longer than the half second between presses.
constexpr const char* kGroup3 = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
  <Anm id="150"><SubAct TimeRange="0,1" AnmClip="born" /></Anm>
  <Anm id="200"><SubAct TimeRange="0,100" AnmClip="c1" /></Anm>
  <Anm id="210"><SubAct TimeRange="0,100" AnmClip="c2" /></Anm>
  <Anm id="220"><SubAct TimeRange="0,100" AnmClip="c3" /></Anm>
</AnmType>)";

constexpr int kC1 = 930131, kC2 = 930132, kC3 = 930133;
constexpr float kLogicStep = 0.025f;

class BattleSkillSessionTest : public ClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", kGroup3}});
    ClientTest::SetUp();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    chartest::ShipModel1011();
  }
  void TearDown() override {
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ClientTest::TearDown();
  }

  void EnterFightWithCombination() {
    LoginOnly();
    const Config::RoleBase classes = chartest::ClassTable(3);
    Config::ItemBase base;
    BaseRow(base, kC1, "c1", 6, 131);
    BaseRow(base, kC2, "c2", 6, 132);
    BaseRow(base, kC3, "c3", 6, 133);
    Config::AbilityDetail detail;
    for (auto [idx, act] : {std::pair{kC1, 200}, {kC2, 210}, {kC3, 220}}) {
      auto* d = detail.add_item();
      d->set_idx(idx);
      d->set_act_id(act);
      d->set_cd_onstart(0.3f);
      d->set_timeout_ellapse(1.5f);
    }
    Config::AbilityChainCD cds;
    auto* row = cds.add_item();
    row->set_type(133);
    row->set_len(3);
    row->set_cd(6);
    Msg::GetConfig::Res delivery;
    *delivery.add_data() = Record(410, classes, 0);
    *delivery.add_data() = Record(220, base, 1);
    *delivery.add_data() = Record(103, detail, 0);
    *delivery.add_data() = Record(101, cds, 1);
    Send("Msg.GetConfig.Res", delivery);
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    Def::Role& r = *cur.mutable_role();
    r = chartest::HeroRole(kHero);
    int64_t id = 1;
    for (auto [idx, field] : {std::pair{kC1, 6311}, {kC2, 6312}, {kC3, 6313}}) {
      Def::Item* it = r.add_item();
      it->set_id(id++);
      it->set_idx(idx);
      it->set_field(field);
      it->set_lvl(1);
      it->set_stack(1);
    }
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ASSERT_NE(me(), nullptr);
    engine::GameObject* root = eng->CreateGameObject("PlayerRoot");
    eng->DontDestroyOnLoad(root);
    ChangeScene(122, 122);
    ASSERT_EQ(ModeName(), "Battle_PVE");
    ASSERT_TRUE(PumpUntil([&] { return Comp() && Comp()->bStarted && Comp()->mBattleSkills; }));
    Comp()->mStateMgr->SetStateByType(ePlayerState::stand);
  }

  PlayerMain* Comp() const {
    engine::GameObject* go = eng->Find("PlayerSelf");
    return go ? go->GetComponent<PlayerMain>() : nullptr;
  }
  // A tap on the button of chain input `code`: down for one logic step, then up.
  void Tap(int code) {
    auto* in = dynamic_cast<PlayerInput_Self*>(Comp()->mInput.get());
    ASSERT_NE(in, nullptr);
    in->TriggerAttackFromUI(code, true);
    Frames(1, kLogicStep);
    in->TriggerAttackFromUI(code, false);
  }
};

TEST_F(BattleSkillSessionTest, TapsEveryHalfSecondRunTheCombinationStagesThenItsCoolDown) {
  EnterFightWithCombination();
  PlayerBattleSkillMgr& m = *Comp()->mBattleSkills;
  ASSERT_EQ(m.ChainLength(1), 3);
  PlayerSkillChain* c = m.GetChainByIndex(1);
  for (auto [stage, act] : {std::pair{0, 200}, {1, 210}, {2, 220}}) {
    SCOPED_TRACE(stage);
    Tap(2);
    EXPECT_EQ(c->mCurStage, stage);
    EXPECT_EQ(Comp()->mStateMgr->m_curStateParam, act);
    Frames(19, kLogicStep);
  }
  EXPECT_NEAR(c->GetCoolDownTotal(), 6.0f, 1e-4);
  EXPECT_EQ(m.GetLastSkill()->src.idx(), kC3);
}

// A script's chain invoke passes the same start checks as a press: nothing while the fight
// holds its logic, before the character stands in the scene or while the chain cools down.
TEST_F(BattleSkillSessionTest, AScriptedChainInvokeStartsOnlyWhenASkillMayStart) {
  EnterFightWithCombination();
  PlayerMain* pl = Comp();
  PlayerSkillChain* c = pl->mBattleSkills->GetChainByIndex(1);
  ASSERT_NE(c, nullptr);
  struct Case {
    const char* name;
    std::function<void(bool)> set;  // true: in place, false: undone
  };
  Battle* b = Battle::Cur();
  const std::vector<Case> refused = {
      {"held logic", [&](bool on) { b->mHoldBattleLogic = on; }},
      {"born", [&](bool on) { pl->eInSceneState = on ? ePlayerInSceneState::born : ePlayerInSceneState::normal; }},
      {"cooling down", [&](bool on) { c->SetCoolDownRemain(on ? 1.0f : 0.0f); }},
  };
  for (const Case& r : refused) {
    SCOPED_TRACE(r.name);
    r.set(true);
    pl->InvokeSkillChain(1);
    EXPECT_EQ(c->mCurStage, -1);
    r.set(false);
  }
  pl->InvokeSkillChain(1);
  EXPECT_EQ(c->mCurStage, 0);
  EXPECT_EQ(pl->mStateMgr->m_curStateParam, 200);
}

}  // namespace
}  // namespace clienttest
