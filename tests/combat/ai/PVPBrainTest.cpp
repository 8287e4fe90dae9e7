// The PVP brain on a fighter of a running PVE fight of the real client, started by name from
// a real "AIParam" row, against the main role as its target: the way from idle to the moving
// states, the counterattack when standing inside the target's skill in progress (the dodge
// chain, or an attack when it cannot be used), the position score, the scene edge, the pet
// chain of either button layout, and a dead or released fighter left alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AIFightSupport.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/skill/SkillConfMgr.h"
#include "combat/ai/PlayerAIBrain_PVP.h"
#include "combat/ai/PlayerStateRangeMgr.h"
#include "platform/engine/Engine.h"

namespace clienttest {
namespace {

constexpr int kGroup = 101;

// Acts of group 101: 200 reaches 2.0 ahead, 201 3.0 ahead (weight 2), 204 nothing.
constexpr const char* kActs = R"(<AnmType>
  <Anm id="200"><SubAct TimeRange="0,100"/>
    <AttackBox TimeRange="0,5"><Box HitPro="1" Min="-0.4,0,-0.3" Max="0.6,2,1.6"/></AttackBox></Anm>
  <Anm id="201"><SubAct TimeRange="0,100"/>
    <AttackBox TimeRange="5,9"><Box HitPro="1" Min="-0.2,0,-0.8" Max="0.9,2,2.4"/></AttackBox></Anm>
  <Anm id="204"><SubAct TimeRange="0,100"/></Anm>
</AnmType>)";

class PVPBrainTest : public AIFightTest {
 protected:
  void SetUp() override {
    AIFightTest::SetUp();
    SetAIParams({Row("PVP0", "PVP", 0.02f)});
    EnterFight();
    pugi::xml_document acts;
    ASSERT_TRUE(acts.load_string(kActs));
    PlayerActConfMgr::Instance().m_mapActGroup[kGroup] = PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), kGroup);
    PlayerStateRangeMgr::Instance()._InitData("");
    hero->mStateMgr->nActType = kGroup;
    eng->random().InitState(7);
  }
  void TearDown() override {
    PlayerStateRangeMgr::Instance()._InitData("");
    if (eng) eng->prefs().SetInt("BattleBtnModel", 1);
    AIFightTest::TearDown();
  }

  static std::shared_ptr<SkillItem> Skill(int idx, int act) { return chartest::ActSkill(idx, act, kGroup); }

  // A fighter of team 2 at x, z with the PVP brain and `chains` chains: 0 act 200, 1 act
  // 201, 2 act 200, 3 (the dodge) act 204, the rest act 204; all ready.
  PlayerAIBrain_PVP* PVPFighter(float x, float z, int chains = 4) {
    PlayerMain* f = Fighter(2, x, z);
    if (!f) return nullptr;
    f->mStateMgr->nActType = kGroup;
    f->mStateMgr->SetStateByType(ePlayerState::stand);
    PlayerBattleSkillMgr& m = *f->mBattleSkills;
    m.m_arSkillChain.clear();
    const int acts[] = {200, 201, 200, 204};
    for (int i = 0; i < chains; ++i) {
      auto ch = std::make_unique<PlayerSkillChain>();
      const int act = i < 4 ? acts[i] : 204;
      ch->Init(&m, {Skill(7000 + i, act)}, i, i, 0, false);
      m.m_arSkillChain.push_back(std::move(ch));
    }
    f->StartAI("PVP0");
    fighter = f;
    return f->mAI ? dynamic_cast<PlayerAIBrain_PVP*>(f->mAI->m_AIBrain.get()) : nullptr;
  }
  PlayerSkillChain* Chain(int i) { return fighter->mBattleSkills->GetChainByIndex(i); }
  // The hero in the act of a skill of act 201 (3.0 ahead, 0.9 deep).
  void HeroInSkill() {
    hero->mBattleSkills->mLastSkill = Skill(7100, 201);
    hero->mStateMgr->m_curStateParam = 201;
  }

  PlayerMain* fighter = nullptr;
};

TEST_F(PVPBrainTest, InsideTheTargetsSkillItCounterattacksWithTheDodgeOrElseAttacks) {
  struct Case {
    const char* name;
    bool combosReady;  // chains 1 and 2
    bool dodgeReady;   // chain 3
    std::vector<eAIState> path;
    int pressed;  // the chain that started
  };
  const Case cases[] = {
      {"waiting, caught, dodging", false, true, {eAIState::movedodge, eAIState::counterattack}, 3},
      {"waiting, caught, no dodge: the attack at once", false, false, {eAIState::movedodge, eAIState::attack}, 0},
      {"closing in, caught, dodging", true, true,
       {eAIState::movedodge, eAIState::moveattack, eAIState::counterattack}, 3},
      {"closing in, caught, no dodge: the heaviest reach", true, false,
       {eAIState::movedodge, eAIState::moveattack, eAIState::attack}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hero->SetPos(11.5f, 0, 2);
    PlayerAIBrain_PVP* b = PVPFighter(10, 2);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->CurState(), eAIState::idle);
    HeroInSkill();
    for (int i : {1, 2}) Chain(i)->SetCoolDownRemain(c.combosReady ? 0 : 5);
    Chain(3)->SetCoolDownRemain(c.dodgeReady ? 0 : 5);
    std::vector<eAIState> seen;
    for (size_t i = 0; i < c.path.size(); ++i) {
      b->UpdatePerFrame();
      seen.push_back(b->CurState());
    }
    EXPECT_EQ(seen, c.path);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Chain(i)->mCurStage, i == c.pressed ? 0 : -1) << "chain " << i;
    if (c.pressed == 3) {
      EXPECT_EQ(fighter->GetFace(), ePlayerFaceDir::left) << "the dodge turns away from the target";
    } else {
      EXPECT_EQ(b->nCurSkChain, c.pressed);
      EXPECT_EQ(fighter->GetFace(), ePlayerFaceDir::right) << "the attack faces the target";
    }
    fighter->StopAI();
    hero->mStateMgr->m_curStateParam = 0;
  }
}

TEST_F(PVPBrainTest, AnIdleTargetIsApproachedOnceAComboChainIsReady) {
  hero->SetPos(13, 0, 2);
  PlayerAIBrain_PVP* b = PVPFighter(10, 2);
  ASSERT_NE(b, nullptr);
  for (int i : {1, 2}) Chain(i)->SetCoolDownRemain(5);
  b->UpdatePerFrame();
  ASSERT_EQ(b->CurState(), eAIState::movedodge);
  // Waiting: about a tenth of the frames try an attack, which finds nothing in reach three
  // units away and closes in.
  int frames = 0;
  while (frames < 200 && b->CurState() == eAIState::movedodge) {
    b->UpdatePerFrame();
    ++frames;
  }
  EXPECT_GT(frames, 1);
  EXPECT_LT(frames, 200);
  EXPECT_EQ(b->CurState(), eAIState::moveattack) << "nothing threatens the fighter";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Chain(i)->mCurStage, -1) << "nothing was in reach";

  b->_ChangeState(eAIState::movedodge);
  Chain(1)->SetCoolDownRemain(0);
  b->UpdatePerFrame();
  EXPECT_EQ(b->CurState(), eAIState::moveattack);
}

TEST_F(PVPBrainTest, ThePursuitChasesUntilItsChainReachesThenTheComboStartsIt) {
  hero->SetPos(11.5f, 0, 2);
  PlayerAIBrain_PVP* b = PVPFighter(10, 2);
  ASSERT_NE(b, nullptr);
  for (int i : {1, 2, 3}) Chain(i)->SetCoolDownRemain(5);
  b->UpdatePerFrame();  // finds its target
  b->nCurSkChain = 0;
  b->_ChangeState(eAIState::pursueattrack);
  auto* pursue = dynamic_cast<AIState_PursueAttack*>(b->mCurState);
  ASSERT_NE(pursue, nullptr);
  EXPECT_EQ(pursue->psc_use, 0) << "chain 0 reaches the target";

  // The target steps out of reach: the fighter runs after it, along x and z.
  hero->SetPos(16, 0, 3);
  b->UpdatePerFrame();
  ASSERT_EQ(b->CurState(), eAIState::pursueattrack);
  EXPECT_GT(fighter->mInput->mfDirXOuter, 0.9f);
  EXPECT_GT(fighter->mInput->mfDirZOuter, 0);
  EXPECT_NEAR(fighter->mInput->mfDirXOuter * fighter->mInput->mfDirXOuter +
                  fighter->mInput->mfDirZOuter * fighter->mInput->mfDirZOuter, 1, 1e-4f);

  // Back in reach: the combo presses the chain it chased with.
  hero->SetPos(11.5f, 0, 2);
  b->UpdatePerFrame();
  EXPECT_EQ(b->CurState(), eAIState::attack);
  EXPECT_EQ(Chain(0)->mCurStage, 0);
  auto* attack = dynamic_cast<AIState_AttackOnce*>(b->mCurState);
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->skit_cur, Chain(0)->arSkills[0]);

  // A combo with nothing in reach gives up to the pursuit, which has nothing to chase with.
  hero->SetPos(18, 0, 2);
  Chain(0)->SetCoolDownRemain(5);
  b->_ChangeState(eAIState::attack);
  EXPECT_EQ(b->CurState(), eAIState::idle);
  ASSERT_FALSE(fighter->mAI->lstLog.empty());
  EXPECT_EQ(fighter->mAI->lstLog.front(), "AIState_AttackOnce:fDanger<0, goto pursue");
}

TEST_F(PVPBrainTest, APositionScoresTheWishToApproachPlusItsRandomPart) {
  hero->SetPos(2, 0, 2);
  PlayerAIBrain_PVP* b = PVPFighter(10, 2);
  ASSERT_NE(b, nullptr);
  b->UpdatePerFrame();  // finds its target
  b->fFavorRandom = 0;
  struct Case {
    float dist, score;
  };
  for (const Case c : {Case{0, -1}, {5, -0.75f}, {10, -0.5f}, {19.9f, -0.005f}, {20, 0}, {25, 0}}) {
    SCOPED_TRACE(c.dist);
    EXPECT_NEAR(b->CalcMoveingDanger(hero->GetPos() + engine::Vector3{c.dist, 0, 0}), c.score, 1e-5f);
  }
  b->fFavorRandom = 0.5f;
  for (int i = 0; i < 20; ++i) {
    const float s = b->CalcMoveingDanger(hero->GetPos() + engine::Vector3{25, 0, 0});
    EXPECT_GE(s, 0);
    EXPECT_LE(s, 0.5f);
  }
}

TEST_F(PVPBrainTest, SamplesOutsideTheMovableBoundsAreNeverChosen) {
  // The target beyond the left edge pulls toward it; the fighter at x 0.5 cannot follow.
  hero->SetPos(-6, 0, 2);
  PlayerAIBrain_PVP* b = PVPFighter(0.5f, 2);
  ASSERT_NE(b, nullptr);
  for (int i : {1, 2}) Chain(i)->SetCoolDownRemain(5);
  b->UpdatePerFrame();
  auto* mv = dynamic_cast<AIState_Move*>(b->mCurState);
  ASSERT_NE(mv, nullptr);
  for (int n = 0; n < 30; ++n) {
    mv->_CalcMoveDirStatus();
    for (const MoveDestStatus& m : mv->arMoves) EXPECT_EQ(m.bReachable, m.vPos.x >= 0) << m.vPos.x;
    EXPECT_GE(mv->_GetFavoriteMoveDir().x, 0);
  }
}

TEST_F(PVPBrainTest, TheAttackAlsoTriggersThePetChainOfTheButtonLayout) {
  struct Case {
    int layout, pet, other;
  };
  for (const Case c : {Case{1, 5, 11}, {2, 11, 5}}) {
    SCOPED_TRACE(c.layout);
    eng->prefs().SetInt("BattleBtnModel", c.layout);
    hero->SetPos(11.5f, 0, 2);
    PlayerAIBrain_PVP* b = PVPFighter(10, 2, 12);
    ASSERT_NE(b, nullptr);
    b->UpdatePerFrame();
    b->_ChangeState(eAIState::attack);
    EXPECT_GE(b->nCurSkChain, 0) << "a fresh attack started";
    EXPECT_EQ(Chain(c.pet)->mCurStage, 0);
    EXPECT_EQ(Chain(c.other)->mCurStage, -1);
    fighter->StopAI();
  }
}

TEST_F(PVPBrainTest, ADeadOrReleasedFighterIsNotSteered) {
  hero->SetPos(14, 0, 2);
  PlayerAIBrain_PVP* b = PVPFighter(10, 2);
  ASSERT_NE(b, nullptr);
  b->UpdatePerFrame();
  ASSERT_EQ(b->CurState(), eAIState::movedodge);

  // At 0 HP the brain holds still, whatever calls it.
  fighter->mInput->mfDirXOuter = 0.25f;
  fighter->mPlayerAttr->SetWorldBoosHP(0);
  for (int i = 0; i < 5; ++i) b->UpdatePerFrame();
  EXPECT_EQ(b->CurState(), eAIState::movedodge);
  EXPECT_FLOAT_EQ(fighter->mInput->mfDirXOuter, 0.25f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Chain(i)->mCurStage, -1);

  // A released AI (its character's HP reached zero) no longer runs the brain in the fight's frames.
  fighter->mPlayerAttr->SetWorldBoosHP(1000);
  fighter->mAI->Release();
  b->_ChangeState(eAIState::idle);
  Frames(5);
  EXPECT_EQ(b->CurState(), eAIState::idle);
}

TEST_F(PVPBrainTest, TheRunningFightStepsTheBrainEveryLogicFrame) {
  hero->SetPos(3, 0, 2);
  PlayerAIBrain_PVP* b = PVPFighter(12, 2);
  ASSERT_NE(b, nullptr);
  for (int i : {1, 2}) Chain(i)->SetCoolDownRemain(5);
  Frames(2);
  EXPECT_NE(b->CurState(), eAIState::idle);
  EXPECT_EQ(b->GetTarget(), hero);
  const engine::Vector2 in{fighter->mInput->mfDirXOuter, fighter->mInput->mfDirZOuter};
  EXPECT_GT(in.SqrMagnitude(), 0) << "a moving state applies its direction";
}

}  // namespace
}  // namespace clienttest
