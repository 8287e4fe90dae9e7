// The hero's attack box in a running fight: touches queue enemies nearest along x first and
// hand them to hit resolution at the entry's rate, once per activation; a new entry flushes
// the queue and starts a new activation; the box's size and corners follow the entry.
#include "HitTestSupport.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/act/PlayerState.h"

namespace clienttest {
namespace {

class AttackBoxTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    SetHitPro(R"(<HitPro id="1001"><Damage Attack="1"/></HitPro>)");
  }
  // A box reaching 6 ahead of the hero, 2 high, 1 deep.
  static PlayerActAttackBoxConf Entry(float fHitPerFrame = 1000) {
    PlayerActAttackBoxConf c;
    c.m_Box.m_nHitProID = 1001;
    c.m_Box.m_v3Inf = {-0.5f, 0, 0};
    c.m_Box.m_v3Sup = {0.5f, 2, 6};
    c.m_fHitPerFrame = fHitPerFrame;
    return c;
  }
  std::vector<PlayerMain*> Targets() const {
    std::vector<PlayerMain*> v;
    for (const Hit& h : hits) v.push_back(h.targ);
    return v;
  }
};

TEST_F(AttackBoxTest, TheBoxFollowsItsEntryWithForwardAndDepthSizesExchanged) {
  EnterFight();
  PlayerAttackBox* box = Hero()->mAttBoxMgr->m_AttBox.Get();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->m_IsRigidBody);
  EXPECT_EQ(box->m_CullingMask, eng->physics().GetMask({"Player", "SceneObj"}));
  struct Case {
    engine::Vector3 inf, sup, pos, scale, corner;
  };
  const Case cases[] = {
      {{0, 0, -1}, {2, 1, 1}, {1, 0.5f, 0}, {2, 1, 2}, {1, 0.5f, 1}},
      {{0, 0, 0}, {4, 1, 2}, {2, 0.5f, 1}, {4, 1, 2}, {1, 0.5f, 2}},
  };
  for (const Case& c : cases) {
    PlayerActAttackBoxConf conf;
    conf.m_Box.m_v3Inf = c.inf;
    conf.m_Box.m_v3Sup = c.sup;
    Hero()->mAttBoxMgr->SetCurAttackBox(&conf);
    EXPECT_TRUE(box->bEnable);
    EXPECT_EQ(box->transform()->localPosition(), c.pos);
    EXPECT_EQ(box->transform()->localScale(), c.scale);
    EXPECT_EQ(box->m_Max, c.corner);
    EXPECT_EQ(box->m_Min, c.corner * -1.0f);
    Hero()->mAttBoxMgr->SetCurAttackBox(nullptr);
    EXPECT_FALSE(box->bEnable);
  }
  // Facing left turns the holder round.
  Hero()->mAttBoxMgr->OnFaceChange(1);
  EXPECT_NEAR(Hero()->mAttBoxMgr->transform()->localEulerAngles().y, 180, 1e-3);
  Hero()->mAttBoxMgr->OnFaceChange(2);
  EXPECT_NEAR(Hero()->mAttBoxMgr->transform()->localEulerAngles().y, 0, 1e-3);
}

// At the default rate every touched enemy is hit in its own enter event, in the order the
// collision test reports them; the hits reach hit resolution and take HP.
TEST_F(AttackBoxTest, AtTheDefaultRateEveryTouchIsHitAtOnceInReportOrder) {
  EnterFight();
  RecordHits();
  PlayerMain* far = Enemy(3);
  PlayerMain* mid = Enemy(2);
  PlayerMain* near = Enemy(1);
  PlayerMain* outside = Enemy(9);
  Hero()->mPlayerAttr->BattleAttr()->atk = 100;
  Frames(1);
  const PlayerActAttackBoxConf conf = Entry();
  Step(Hero(), &conf);
  EXPECT_EQ(Targets(), (std::vector<PlayerMain*>{far, mid, near}));
  for (PlayerMain* e : {far, mid, near}) EXPECT_LT(e->mPlayerAttr->GetHP(), 1000);
  EXPECT_FLOAT_EQ(outside->mPlayerAttr->GetHP(), 1000);
  EXPECT_EQ(hits[0].att, Hero());
  EXPECT_EQ(hits[0].nHitPro, 1001);
  for (int i = 0; i < 5; ++i) Step(Hero(), &conf);
  EXPECT_EQ(hits.size(), 3u) << "once per activation";
}

// Five frames per hit: one enemy now, the waiting ones nearest first, steps apart; one that
// is gone by its turn is dropped and the next takes its place.
TEST_F(AttackBoxTest, ASlowRateTakesTheNearestWaitingEnemyFirst) {
  struct Case {
    const char* what;
    bool nearGoes;
  };
  EnterFight();
  RecordHits();
  for (const Case c : {Case{"all stay", false}, Case{"the nearest goes before its turn", true}}) {
    SCOPED_TRACE(c.what);
    hits.clear();
    PlayerMain* far = Enemy(3.5f);
    PlayerMain* mid = Enemy(2.5f);
    PlayerMain* near = Enemy(1.5f);
    Frames(1);
    const PlayerActAttackBoxConf conf = Entry(0.2f);
    Step(Hero(), &conf);
    ASSERT_EQ(Targets(), (std::vector<PlayerMain*>{far})) << "the first touch is hit at once";
    if (c.nearGoes) eng->DestroyImmediate(near->gameObject());
    std::vector<int> at;
    for (int step = 1; step <= 20 && hits.size() < (c.nearGoes ? 2u : 3u); ++step) {
      const size_t before = hits.size();
      Step(Hero(), &conf);
      if (hits.size() > before) at.push_back(step);
    }
    if (c.nearGoes) {
      EXPECT_EQ(Targets(), (std::vector<PlayerMain*>{far, mid}));
      ASSERT_EQ(at.size(), 1u);
      EXPECT_GE(at[0], 4);
    } else {
      EXPECT_EQ(Targets(), (std::vector<PlayerMain*>{far, near, mid}));
      ASSERT_EQ(at.size(), 2u);
      EXPECT_GE(at[0], 4) << "the credit of one hit takes four or five steps to fall to 0.2";
      EXPECT_GE(at[1] - at[0], 4);
    }
    Hero()->mAttBoxMgr->SetCurAttackBox(nullptr);
    for (PlayerMain* e : {far, mid}) eng->DestroyImmediate(e->gameObject());
    if (!c.nearGoes) eng->DestroyImmediate(near->gameObject());
    CColliderManager::Instance().Update();
  }
}

TEST_F(AttackBoxTest, AnEnemyIsHitOncePerActivationAndAgainInTheNext) {
  EnterFight();
  RecordHits();
  PlayerMain* e = Enemy(2);
  Frames(1);
  const PlayerActAttackBoxConf first = Entry();
  Step(Hero(), &first);
  ASSERT_EQ(hits.size(), 1u);
  e->SetPos(20, 0, 0);  // leaves the box
  Step(Hero(), &first);
  e->SetPos(2, 0, 0);  // and comes back
  Step(Hero(), &first);
  EXPECT_EQ(hits.size(), 1u) << "the already-hit list keeps it";
  const PlayerActAttackBoxConf second = Entry();
  ASSERT_NE(second.nUniqueID, first.nUniqueID);
  Step(Hero(), &second);
  EXPECT_EQ(hits.size(), 2u) << "a new entry is a new activation";
}

TEST_F(AttackBoxTest, AnotherEntryHitsTheWaitingEnemiesAtOnce) {
  EnterFight();
  RecordHits();
  PlayerMain* far = Enemy(3.5f);
  PlayerMain* mid = Enemy(2.5f);
  PlayerMain* near = Enemy(1.5f);
  Frames(1);
  const PlayerActAttackBoxConf slow = Entry(0.2f);
  Step(Hero(), &slow);
  ASSERT_EQ(hits.size(), 1u);
  Hero()->mAttBoxMgr->SetCurAttackBox(nullptr);  // the act's boxes stop matching
  EXPECT_EQ(Targets(), (std::vector<PlayerMain*>{far, near, mid}));
  EXPECT_FALSE(Hero()->mAttBoxMgr->m_AttBox->bEnable);
}

// The character behind a touched box is kept on the box between touches; it is found anew
// once a parent changes or a component comes or goes anywhere.
TEST_F(AttackBoxTest, ATouchedBoxsCharacterFollowsItsParentsAndComponents) {
  EnterFight();
  RecordHits();
  PlayerMain* holder = Enemy(20);  // out of reach: touched only through the box below
  engine::GameObject* prop = eng->CreateGameObject("prop");
  prop->SetLayer(eng->physics().NameToLayer("Player"));
  auto* box = prop->AddComponent<CPassiver>();
  box->m_Min = {-0.3f, 0, -0.3f};
  box->m_Max = {0.3f, 2, 0.3f};
  box->DoInit(false);
  box->SetEnabled(true);
  prop->transform()->SetPosition({2, 0, 0});
  Frames(1);
  auto lastTarget = [&]() -> PlayerMain* {
    const size_t before = hits.size();
    const PlayerActAttackBoxConf conf = Entry();
    Step(Hero(), &conf);
    Hero()->mAttBoxMgr->SetCurAttackBox(nullptr);
    CColliderManager::Instance().Update();
    return hits.size() > before ? hits.back().targ : nullptr;
  };
  EXPECT_EQ(lastTarget(), nullptr) << "a box of no character";
  EXPECT_EQ(lastTarget(), nullptr);
  prop->transform()->SetParent(holder->transform(), true);
  EXPECT_EQ(lastTarget(), holder) << "now a part box of the holder";
  // A character of the box's own object comes first, and the holder again once it goes.
  Def::Role r;
  r.set_id(2000);
  r.set_lvl(5);
  r.mutable_attr()->set_hp(1000);
  enemies.push_back(std::make_unique<Player>(r));
  enemies.back()->SetPlayerTeam(me()->nTeam + 1);
  PlayerMain* own = prop->AddComponent<PlayerMain>();
  own->SetEngineStepped(false);
  own->mOwner = enemies.back().get();
  own->InitComponents();
  own->mPlayerAttr->BattleAttr()->hpmax = 1000;
  own->mPlayerAttr->SetWorldBoosHP(1000);
  EXPECT_EQ(lastTarget(), own);
  eng->DestroyImmediate(own);
  EXPECT_EQ(lastTarget(), holder);
}

// A touch hits only characters of another side than the attacker's.
TEST_F(AttackBoxTest, OnlyTouchedCharactersOfAnotherSideAreHit) {
  EnterFight();
  RecordHits();
  PlayerMain* third = Enemy(3);
  third->mOwner->SetPlayerTeam(me()->nTeam + 2);
  PlayerMain* foe = Enemy(2);
  PlayerMain* ally = Enemy(1);
  ally->mOwner->SetPlayerTeam(me()->nTeam);
  Frames(1);
  const PlayerActAttackBoxConf conf = Entry();
  Step(Hero(), &conf);
  EXPECT_EQ(Targets(), (std::vector<PlayerMain*>{third, foe}));
  EXPECT_FLOAT_EQ(ally->mPlayerAttr->GetHP(), 1000);
}

// The act switches the box on and off itself: the hero's own logic step plays an act whose
// box window covers its first frames, and the collision test after it hands the enemy over.
TEST_F(AttackBoxTest, AnActsBoxWindowHitsThroughTheCharactersOwnStep) {
  pugi::xml_document acts;
  ASSERT_TRUE(acts.load_string(R"(<AnmType><Anm id="100"><SubAct TimeRange="0,100000"/></Anm>
    <Anm id="200"><SubAct TimeRange="0,100000"/>
      <AttackBox TimeRange="0,5"><Box HitPro="1001" Min="-0.5,0,0" Max="0.5,2,6"/></AttackBox></Anm></AnmType>)"));
  PlayerActConfMgr::Instance().m_mapActGroup[101] = PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), 101);
  EnterFight();
  RecordHits();
  PlayerMain* e = Enemy(2);
  Frames(1);
  Hero()->mPlayerAttr->BattleAttr()->atk = 100;
  Hero()->mPlayerAttr->BattleAttr()->hpmax = 1000;
  Hero()->mPlayerAttr->SetWorldBoosHP(1000);
  Hero()->mStateMgr->nActType = 101;
  Hero()->mStateMgr->Start(ePlayerState::stand);
  ASSERT_TRUE(Hero()->mStateMgr->SetStateByParam(200));
  PlayerAttackBox* box = Hero()->mAttBoxMgr->m_AttBox.Get();
  bool opened = false;
  for (int i = 0; i < 20; ++i) {
    Hero()->OnUpdateLogic(0.02f);
    opened = opened || box->bEnable;
    CColliderManager::Instance().Update();
  }
  EXPECT_TRUE(opened);
  EXPECT_FALSE(box->bEnable) << "past the window the act gives no box";
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].targ, e);
  EXPECT_LT(e->mPlayerAttr->GetHP(), 1000);
  PlayerActConfMgr::Instance().m_mapActGroup.clear();
}

}  // namespace
}  // namespace clienttest
