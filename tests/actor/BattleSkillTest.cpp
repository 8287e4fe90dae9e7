// Battle skills on a character component: the two chain layouts from the skill list, stages
// run by presses, cut-off by time-out, the chain cool-downs with the chain attributes, the
// refusal order, mutes, the ultra lock and a missing ultra row; the skill list's slots,
// duplicates and notices; target scans in the rectangle before the character.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Def/Common.pb.h"
#include "Def/Role.pb.h"
#include "actor/Player.h"
#include "actor/act/PlayerActTiming.h"
#include "actor/PlayerAttr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/skill/PlayerBattleSkillNotifier.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerSkillCDShakeCtrl.h"
#include "actor/skill/PlayerSkillList.h"
#include "actor/skill/PlayerSkillNotifier.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "actor/skill/SkillConfMgr.h"
#include "core/LogMgr.h"
#include "item/EquipmentList.h"
#include "support/EngineHarness.h"
#include "support/LogSink.h"

namespace {

struct Detail {
  int act = 0;
  float cdStart = 0.3f, timeout = 1.5f, cdTimeout = 2.0f, cost = 0;
};

std::shared_ptr<SkillItem> MakeSkill(int64_t id, int idx, int field, int subclass, Detail d = {},
                                     std::vector<SkillItem::SkillMute> mutes = {}) {
  Def::Item rec;
  rec.set_id(id);
  rec.set_idx(idx);
  rec.set_field(field);
  rec.set_lvl(1);
  rec.set_stack(1);
  auto pro = std::make_shared<Config::ItemBase::Item>();
  pro->set_idx(idx);
  pro->set_subclass(subclass);
  std::shared_ptr<SkillItem> sk;
  if (subclass == 85)
    sk = std::make_shared<RideItem>(rec, pro);
  else
    sk = std::make_shared<SkillItem>(rec, pro);
  auto row = std::make_shared<Config::AbilityDetail::Item>();
  row->set_act_id(d.act);
  row->set_cd_onstart(d.cdStart);
  row->set_timeout_ellapse(d.timeout);
  row->set_cd_ontimeout(d.cdTimeout);
  row->set_cost(d.cost);
  sk->skdetail = row;
  sk->arMute = std::move(mutes);
  return sk;
}

struct ChainRow {
  int type, len;
  float cd;
};

class BattleSkillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    mFilter = LogMgr::nFilter;
    LogMgr::nFilter = 0xFFFFFFFFu;
    ChainTable({{131, 1, 4}, {133, 3, 8}, {130, 5, 99}, {136, 1, 20}});
    Def::Role role;
    role.set_id(7);
    player = std::make_unique<Player>(role);
    go = h.eng->CreateGameObject("char");
    comp = go->AddComponent<PlayerMain>();
    comp->mOwner = player.get();
    comp->InitComponents();
    comp->mInput = std::make_unique<PlayerInput_FrameSync>(comp);
    PlayerBattleAttr* b = comp->mPlayerAttr->BattleAttr();
    b->hpmax = 100;
    b->mpmax = 100;
    comp->mPlayerAttr->SetHP(100);
    comp->mPlayerAttr->SetMP(100);
    State(ePlayerState::stand);
  }
  void TearDown() override {
    PlayerBattleSkillNotifier::Instance().RemoveAllListener();
    PlayerSkillNotifier::Instance().RemoveAllListener();
    SkillConfMgr::Instance().mChainCD.reset();
    comp->mOwner = nullptr;
    player.reset();
    LogMgr::nFilter = mFilter;
    h.Stop();
  }
  static void ChainTable(std::initializer_list<ChainRow> rows) {
    auto t = std::make_shared<Config::AbilityChainCD>();
    for (const ChainRow& r : rows) {
      auto* it = t->add_item();
      it->set_type(r.type);
      it->set_len(r.len);
      it->set_cd(r.cd);
    }
    SkillConfMgr::Instance().mChainCD = t;
  }
  void Add(const std::shared_ptr<SkillItem>& s) { player->mSkills->AddUpdate(s, false); }
  // Attack 6301-6305 and combination 1 of three skills.
  void StandardSkills() {
    for (int i = 0; i < 5; ++i) Add(MakeSkill(100 + i, 1000 + i, 6301 + i, 130));
    for (int i = 0; i < 3; ++i) Add(MakeSkill(200 + i, 2000 + i, 6311 + i, 131 + i));
  }
  PlayerBattleSkillMgr& Build(int layout) {
    h.eng->prefs().SetInt("BattleBtnModel", layout);
    if (!comp->mBattleSkills) comp->mBattleSkills = std::make_unique<PlayerBattleSkillMgr>(comp);
    comp->mBattleSkills->InitForBattle();
    return *comp->mBattleSkills;
  }
  // The state machine in state s (no act plays).
  void State(int s) {
    PlayerStateMgr& sm = *comp->mStateMgr;
    if (!sm.arStateList[static_cast<size_t>(s)]) sm.Start(s);
    sm.curState = sm.arStateList[static_cast<size_t>(s)].get();
  }
  // One skill step as the act timing hands it on.
  void Step(float dt) {
    comp->mStateMgr->m_ActTiming->m_TimeDeltaOutput = dt;
    comp->mBattleSkills->Update(dt);
  }
  // One press of chain input `code`, then the frame step of `dt`.
  void Press(int code, float dt = 0.02f) {
    static_cast<PlayerInput_FrameSync*>(comp->mInput.get())->SetFromSync(0, 0, 1u << code);
    Step(dt);
    static_cast<PlayerInput_FrameSync*>(comp->mInput.get())->SetFromSync(0, 0, 0);
  }
  void Wait(float secs) {
    for (float t = 0; t < secs - 1e-4f; t += 0.02f) Step(0.02f);
  }

  EngineHarness h{"battle_skill"};
  uint32_t mFilter = 0;
  std::unique_ptr<Player> player;
  engine::GameObject* go = nullptr;
  PlayerMain* comp = nullptr;
};

TEST_F(BattleSkillTest, LayoutsPlaceTheListsSkillsOnTheirChains) {
  StandardSkills();
  struct Case {
    int layout;
    bool mount;
    int chains;
    std::vector<int> lengths;  // per chain index
    std::vector<int> inputs;
  };
  const Case cases[] = {
      {1, false, 7, {5, 3, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7}},
      {1, true, 8, {5, 3, 0, 0, 0, 0, 0, 1}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {2, true, 14, {5, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("layout " + std::to_string(c.layout) + (c.mount ? " with mount" : ""));
    if (c.mount) player->mEquipList->AddUpdateItem(MakeSkill(900, 9000, Def::ITEM_FIELD_RIDE, 85), false);
    PlayerBattleSkillMgr& m = Build(c.layout);
    ASSERT_EQ(m.ChainCount(), c.chains);
    for (int i = 0; i < c.chains; ++i) {
      ASSERT_NE(m.GetChainByIndex(i), nullptr) << i;
      EXPECT_EQ(m.ChainLength(i), c.lengths[static_cast<size_t>(i)]) << i;
      EXPECT_EQ(m.GetChainByIndex(i)->mInputCode, c.inputs[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(m.GetChainByIndex(c.chains), nullptr);
  }
  // Layout 2 puts each combination skill on its own chain, in slot order.
  PlayerBattleSkillMgr& m = Build(2);
  EXPECT_EQ(m.GetChainByIndex(2)->arSkills[0]->src.idx(), 2001);
  EXPECT_TRUE(m.GetChainByIndex(3)->mCDVibrate);
}

TEST_F(BattleSkillTest, PressesRunStagesAndAPauseCutsTheChainOff) {
  StandardSkills();
  PlayerBattleSkillMgr& m = Build(1);
  PlayerSkillChain* c1 = m.GetChainByIndex(1);
  // Every 0.5 s: stages 0, 1, 2, then the row of the third skill's subclass and length 3.
  for (int stage = 0; stage < 3; ++stage) {
    Press(2);
    EXPECT_EQ(c1->mCurStage, stage);
    if (stage < 2) {
      EXPECT_FLOAT_EQ(c1->GetCoolDownRemain(), 0.3f);
    }
    Wait(0.48f);
  }
  EXPECT_NEAR(c1->GetCoolDownTotal(), 8.0f, 1e-5);
  EXPECT_EQ(m.GetLastSkill()->src.idx(), 2002);

  // A 2 s pause after stage 0 passes the 1.5 s time-out: the row (131, 1).
  Build(1);
  c1 = m.GetChainByIndex(1);
  struct Ended : PlayerBattleSkillNotifier::Listener {
    std::vector<int> idx;
    void OnSkillStart(PlayerSkillChain*, const std::shared_ptr<SkillItem>&) override {}
    void OnSkillForceEnd(PlayerSkillChain*, const std::shared_ptr<SkillItem>& s) override {
      idx.push_back(s->src.idx());
    }
  } ended;
  PlayerBattleSkillNotifier::Instance().AddListener(&ended);
  Press(2);
  Wait(2.0f);
  EXPECT_EQ(c1->mCurStage, -1);
  EXPECT_NEAR(c1->GetCoolDownTotal(), 4.0f, 1e-5);
  EXPECT_EQ(ended.idx, std::vector<int>{2000});
}

// A pause of exactly the time-out keeps the chain's stage; only a longer one cuts it off.
TEST_F(BattleSkillTest, AChainTimesOutOnlyOnceItsPauseOutlastsTheTimeOut) {
  StandardSkills();
  PlayerBattleSkillMgr& m = Build(1);
  PlayerSkillChain* c1 = m.GetChainByIndex(1);
  Press(2);
  ASSERT_EQ(c1->mCurStage, 0);
  const float since = c1->m_fTimeEllaps;
  Step(1.5f - since);
  ASSERT_EQ(c1->m_fTimeEllaps, 1.5f);
  EXPECT_EQ(c1->mCurStage, 0) << "a pause of exactly 1.5 s";
  Step(0.25f);
  EXPECT_EQ(c1->mCurStage, -1);
}

TEST_F(BattleSkillTest, ChainCoolDownsFollowTheChainAttributesAndTheDefault) {
  StandardSkills();
  Add(MakeSkill(300, 3000, 6321, 131));
  PlayerBattleSkillMgr& m = Build(2);
  PlayerBattleAttr* b = comp->mPlayerAttr->BattleAttr();
  b->skchain1.cddec = 0.2f;
  b->skchain2.cddec = 0.5f;
  b->skcdrate = 0.9f;
  struct Case {
    int chain;
    float factor;
  };
  const Case cases[] = {{1, 0.72f}, {3, 0.72f}, {4, 0.45f}, {0, 1.0f}, {7, 1.0f}, {8, 1.0f}};
  for (const Case& c : cases) EXPECT_NEAR(m.GetCDRForChain(c.chain), c.factor, 1e-5) << c.chain;

  // A one-skill chain runs its last stage at once: row (131, 1) 4 s × 0.72; chain 4 × 0.45.
  Press(2);
  EXPECT_NEAR(m.GetChainByIndex(1)->GetCoolDownTotal(), 4.0f * 0.72f, 1e-5);
  Press(5);
  EXPECT_NEAR(m.GetChainByIndex(4)->GetCoolDownTotal(), 4.0f * 0.45f, 1e-5);
  // No (132, 1) row: 10 s, still scaled.
  Press(3);
  EXPECT_NEAR(m.GetChainByIndex(2)->GetCoolDownTotal(), 10.0f * 0.72f, 1e-5);
  // The attack chain's last stage takes cd_ontimeout, untouched by the factor.
  for (int i = 0; i < 5; ++i) {
    Press(1);
    Wait(0.4f);
  }
  EXPECT_NEAR(m.GetChainByIndex(0)->GetCoolDownTotal(), 2.0f, 1e-5);
}

TEST_F(BattleSkillTest, RefusalsComeInTheOrderMpCoolDownMute) {
  Add(MakeSkill(200, 2000, 6311, 131, Detail{.cost = 30}));
  PlayerBattleSkillMgr& m = Build(1);
  PlayerSkillChain* c = m.GetChainByIndex(1);
  struct Case {
    float mp, cd, mute;
    const char* reason;
    bool ok;
  };
  const Case cases[] = {
      {30, 0, 0, "", true},     {29.99f, 0, 0, "MP", false}, {30, 0.001f, 0, "CD", false}, {30, 0, 0.001f, "Mute", false},
      {20, 5, 5, "MP", false},  {50, 5, 5, "CD", false},     {50, 0, 5, "Mute", false},    {50, 0, 0, "", true}};
  for (const Case& k : cases) {
    comp->mPlayerAttr->SetMP(k.mp);
    c->SetCoolDownRemain(k.cd);
    c->SetMute(k.mute);
    std::string reason = "x";
    EXPECT_EQ(m.CanStartSkill(c, reason), k.ok) << k.reason;
    EXPECT_EQ(reason, k.reason);
  }
  // A start costs MP; a press during the cool-down shakes a standing character.
  Press(2);
  EXPECT_FLOAT_EQ(comp->mPlayerAttr->GetMP(), 20.0f);
  comp->mPlayerAttr->SetMP(50);
  comp->m_SkillCDShakeCtrl = std::make_unique<PlayerSkillCDShakeCtrl>(comp);
  Press(2);
  EXPECT_FLOAT_EQ(comp->mBodyShake.fDuration, 0.4f);
}

TEST_F(BattleSkillTest, MutesSetByAStartClearedByANormalHit) {
  Add(MakeSkill(100, 1000, 6301, 130));
  Add(MakeSkill(200, 2000, 6311, 131, {}, {{2, 1.5f}, {3, 1.5f}, {0, 0}, {1, 7}, {42, 9}}));
  Add(MakeSkill(201, 2100, 6321, 131));
  Add(MakeSkill(202, 2200, 6100, 135));
  PlayerBattleSkillMgr& m = Build(1);
  m.GetChainByIndex(0)->SetMute(3);
  Press(2);
  // Set, not added: (0, 0) clears chain 0; the starting chain's own pair and chain 42 are skipped.
  EXPECT_EQ(m.GetChainByIndex(0)->m_fMuteRemain, 0);
  EXPECT_EQ(m.GetChainByIndex(1)->m_fMuteRemain, 0);
  EXPECT_FLOAT_EQ(m.GetChainByIndex(2)->m_fMuteRemain, 1.5f);
  EXPECT_FLOAT_EQ(m.GetChainByIndex(3)->m_fMuteRemain, 1.5f);
  std::string reason;
  EXPECT_FALSE(m.CanStartSkill(m.GetChainByIndex(2), reason));
  EXPECT_EQ(reason, "Mute");

  PlayerHitResult hit;
  hit.eBeHitType = eBattlePlayerBeHitType::bati;
  m.OnPlayerBeHit(hit);
  EXPECT_GT(m.GetChainByIndex(2)->m_fMuteRemain, 0);
  hit.eBeHitType = eBattlePlayerBeHitType::normalhit;
  m.OnPlayerBeHit(hit);
  for (int i = 0; i < m.ChainCount(); ++i) EXPECT_EQ(m.GetChainByIndex(i)->m_fMuteRemain, 0) << i;
}

TEST_F(BattleSkillTest, UltraRunsOnceUntilResetAndAMissingRowCoolsDownAnyway) {
  Add(MakeSkill(400, 4000, 7401, 136));
  PlayerBattleSkillMgr& m = Build(1);
  PlayerSkillChain* u = m.GetChainByIndex(4);
  Press(5);
  EXPECT_NEAR(u->GetCoolDownTotal(), 20.0f, 1e-5);
  u->SetCoolDownRemain(0);
  std::string reason = "x";
  EXPECT_FALSE(m.CanStartSkill(u, reason));
  EXPECT_EQ(reason, "");
  m.Reset();
  EXPECT_TRUE(m.CanStartSkill(u, reason));

  // Without its row the ultra chain still cools down (10 s) and says so in the log.
  ChainTable({});
  Build(1);
  u = m.GetChainByIndex(4);
  ConsoleCapture console;
  Press(5);
  EXPECT_NEAR(u->GetCoolDownTotal(), PlayerBattleSkillMgr::kDefaultChainCD, 1e-5);
  bool logged = false;
  for (const ConsoleLine& l : console.lines) logged |= l.text.find("ultra chain cool-down") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(BattleSkillTest, SkillListKeepsOnePerIdxAndTellsOverASnapshot) {
  PlayerSkillList& l = *player->mSkills;
  struct Told : PlayerSkillNotifier::Listener {
    std::vector<std::string> log;
    Told* leave = nullptr;
    void OnSkillAdd(const std::shared_ptr<SkillItem>& s) override {
      log.push_back("add " + std::to_string(s->src.id()));
      if (leave) PlayerSkillNotifier::Instance().RemoveListener(leave);
    }
    void OnSkillUpdate(const std::shared_ptr<SkillItem>& o, const std::shared_ptr<SkillItem>& s) override {
      log.push_back("upd " + std::to_string(o->src.id()) + ">" + std::to_string(s->src.field()));
    }
  } first, second;
  first.leave = &second;  // leaving during a notice: it hears no more from then on
  PlayerSkillNotifier::Instance().AddListener(&first);
  PlayerSkillNotifier::Instance().AddListener(&second);
  PlayerSkillNotifier::Instance().AddListener(&first);

  EXPECT_TRUE(l.AddUpdate(MakeSkill(1, 500, 6311, 131), true));
  EXPECT_FALSE(l.AddUpdate(MakeSkill(2, 500, 6321, 131), true));  // same idx, another id
  EXPECT_TRUE(l.AddUpdate(MakeSkill(1, 500, 6312, 132), true));   // same id: an update
  EXPECT_EQ(first.log, (std::vector<std::string>{"add 1", "upd 1>6312"}));
  EXPECT_TRUE(second.log.empty());
  ASSERT_EQ(l.lstSkills.size(), 1u);
  EXPECT_EQ(l.GetRedundantSkill(500)->src.id(), 2);
  EXPECT_TRUE(l.IsRedundantSkill(MakeSkill(2, 0, 0, 0)));
  EXPECT_EQ(l.GetCombinable1_2Skills()->src.id(), 1);
  EXPECT_EQ(l._GetSkillsInField(6311, 6314, false).size(), 3u);
  EXPECT_EQ(l._GetSkillsInField(6311, 6314, true).size(), 1u);
  l.DelItem(MakeSkill(2, 0, 0, 0));
  EXPECT_EQ(l.GetRedundantSkillByID(2), nullptr);

  // The chain sums reach the battle attributes.
  auto sk = MakeSkill(3, 600, 6321, 131);
  auto a = std::make_shared<Config::AbilityAttr::Item>();
  a->set_cddec(0.25f);
  a->set_atk_ch(7);
  sk->skattr = a;
  l.AddUpdate(sk, false);
  comp->mPlayerAttr->RefreshBattleAttr();
  EXPECT_FLOAT_EQ(comp->mPlayerAttr->BattleAttr()->skchain2.cddec, 0.25f);
  EXPECT_FLOAT_EQ(comp->mPlayerAttr->BattleAttr()->skchain2.atk, 7.0f);
  EXPECT_FLOAT_EQ(comp->mPlayerAttr->BattleAttr()->skchain1.cddec, 0.0f);
}

TEST_F(BattleSkillTest, RefillSnapshotsFromAPeerAreKeptInBounds) {
  StandardSkills();
  PlayerSkillChain* c = Build(1).GetChainByIndex(1);
  const float nan = std::nanf("");
  struct Case {
    Skc in;
    int stage;
    float cd, mute, ellaps;
  };
  const Case cases[] = {
      {{2, 1.5f, 0.5f, 0.25f, 9}, 2, 1.5f, 0.5f, 0.25f},
      {{-1, 0, 0, 0, 0}, -1, 0, 0, 0},
      {{3, nan, INFINITY, -INFINITY, 0}, -1, 0, 0, 0},
      {{-7, 1, 1, 1, 0}, -1, 1, 1, 1},
  };
  for (const Case& k : cases) {
    c->SyncFromRemote(k.in);
    EXPECT_EQ(c->mCurStage, k.stage);
    EXPECT_EQ(c->GetCoolDownRemain(), k.cd);
    EXPECT_EQ(c->m_fMuteRemain, k.mute);
    EXPECT_EQ(c->m_fTimeEllaps, k.ellaps);
  }
  // A cost that is no number counts as free rather than leaving MP unreadable.
  Add(MakeSkill(150, 1500, 6100, 135, Detail{.cost = nan}));
  PlayerBattleSkillMgr& m = Build(1);
  Press(4);
  EXPECT_FLOAT_EQ(comp->mPlayerAttr->GetMP(), 100.0f);
  EXPECT_EQ(m.GetLastSkill()->src.idx(), 1500);
}

TEST_F(BattleSkillTest, CoolDownShakeOnlyWhenStandingOrMovingAWhileAfterASkill) {
  struct Case {
    int state;
    float sinceSkillEnded;
    bool shakes;
  };
  const Case cases[] = {{ePlayerState::stand, 0.2f, true},
                        {ePlayerState::move, 0.2f, true},
                        {ePlayerState::stand, 0.1f, false},
                        {ePlayerState::pose, 0.2f, false},
                        {ePlayerState::hurtback, 0.2f, false}};
  for (const Case& c : cases) {
    PlayerSkillCDShakeCtrl ctrl(comp);
    comp->mBodyShake = {};
    State(ePlayerState::skill1);
    ctrl.Update(0.05f);
    State(c.state);
    ctrl.Update(c.sinceSkillEnded);
    ctrl.InvokeShake(0.4f);
    EXPECT_EQ(comp->mBodyShake.fDuration, c.shakes ? 0.4f : 0.0f) << c.state << " after " << c.sinceSkillEnded;
  }
}

// Characters of the fight for the target scans, in the order the battle gives them.
class TargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    PlayerMain::fnIsBattleCurrent = [] { return true; };
    PlayerTargetMgr::fnBattlePlayers = [this](std::vector<PlayerMain*>& v) {
      v.clear();
      for (auto& c : chars) v.push_back(c.comp);
    };
    self = Spawn(1, 0, 0);
  }
  void TearDown() override {
    PlayerMain::fnIsBattleCurrent = nullptr;
    PlayerTargetMgr::fnBattlePlayers = nullptr;
    for (auto& c : chars) c.comp->mOwner = nullptr;
    chars.clear();
    h.Stop();
  }
  struct Char {
    std::unique_ptr<Player> player;
    PlayerMain* comp;
  };
  PlayerMain* Spawn(int team, float x, float z) {
    Def::Role role;
    role.set_id(static_cast<int64_t>(chars.size()) + 1);
    auto pl = std::make_unique<Player>(role);
    pl->nTeam = team;
    engine::GameObject* go = h.eng->CreateGameObject("c" + std::to_string(chars.size()));
    PlayerMain* c = go->AddComponent<PlayerMain>();
    c->mOwner = pl.get();
    c->InitComponents();
    c->mPlayerAttr->BattleAttr()->hpmax = 100;
    c->mPlayerAttr->SetHP(100);
    c->SetPos(x, 0, z);
    chars.push_back({std::move(pl), c});
    return c;
  }
  std::vector<PlayerMain*> Targets() const {
    std::vector<PlayerMain*> v;
    for (int i = 0; i < self->mTargetMgr->TargetCount(); ++i) v.push_back(self->mTargetMgr->GetTargetByIndex(i));
    return v;
  }

  EngineHarness h{"targets"};
  std::vector<Char> chars;
  PlayerMain* self = nullptr;
};

TEST_F(TargetTest, ScanRectangleIsExclusiveAndFollowsTheFacing) {
  PlayerMain* ahead = Spawn(2, 3, 0.5f);
  Spawn(2, 5, 0);  // on the forward bound
  Spawn(2, 2, 1);  // on the depth bound
  PlayerMain* behind = Spawn(2, -3, 0);
  Spawn(1, 1, 0);  // own team
  PlayerTargetMgr& t = *self->mTargetMgr;
  PlayerTargetSelectParam p;
  p.nTeamBitMask = PlayerTargetSelectParam::TargetTeamToBitMask(1, true);
  p.rcRange = TargetRect{-1, 0, 2, 5};
  p.nMaxNum = 5;
  t.ScanTarget(p);
  EXPECT_EQ(Targets(), std::vector<PlayerMain*>{ahead});
  self->SetFaceForce(ePlayerFaceDir::left);
  t.ScanTarget(p);
  EXPECT_EQ(Targets(), std::vector<PlayerMain*>{behind});
  // One target, no sort: the first in range, past the ones enumerated before it.
  p.nMaxNum = 1;
  t.ScanTarget(p);
  EXPECT_EQ(Targets(), std::vector<PlayerMain*>{behind});
}

TEST_F(TargetTest, SortsAndCounts) {
  PlayerMain* a = Spawn(2, 2, 0);     // distance 2 by x
  PlayerMain* b = Spawn(2, 1, -2);    // distance 2 by depth
  PlayerMain* c = Spawn(2, 0.5f, 0);  // the nearest
  PlayerMain* d = Spawn(2, 4, 0);
  Spawn(2, 6, 0);
  PlayerTargetMgr& t = *self->mTargetMgr;
  // Multiple targets: the first enumerated, not the nearest.
  t.ScanMultipleTarget(0, 0, 9, 9, 3);
  EXPECT_EQ(Targets(), (std::vector<PlayerMain*>{a, b, c}));
  t.ScanTarget(0, 0, 9, 9, "nearest");
  EXPECT_EQ(Targets(), std::vector<PlayerMain*>{c});
  t.ScanTarget(0, 0, 9, 9, "Nearest");  // only lower case sorts here
  EXPECT_EQ(Targets(), std::vector<PlayerMain*>{a});
  c->SetPos(9, 0, 9);  // out of range: a and b tie at 2, the first wins
  t.ScanTarget(0, 0, 9, 9, "nearest");
  EXPECT_EQ(Targets(), std::vector<PlayerMain*>{a});

  // Nothing below 999 away: the targets stay.
  for (auto& ch : chars)
    if (ch.comp != self) ch.comp->SetPos(1000, 0, 0);
  t.ScanTarget(0, 0, 2000, 2000, "nearest");
  EXPECT_EQ(Targets(), std::vector<PlayerMain*>{a});

  // Wrapping: two targets stay put, three rotate; a wrapped index counts modulo.
  t.SetTarget(std::vector<PlayerMain*>{a, b});
  t.WrapTarget();
  EXPECT_EQ(Targets(), (std::vector<PlayerMain*>{a, b}));
  t.SetTarget(std::vector<PlayerMain*>{a, b, d});
  EXPECT_EQ(t.GetTargetByIndex_Wrap(5), d);
  EXPECT_EQ(t.GetTargetByIndex(5), nullptr);
  t.WrapTarget();
  EXPECT_EQ(Targets(), (std::vector<PlayerMain*>{b, d, a}));
}

// Lists longer than the room the manager holds inside keep every target in scan order, as
// they grow past it, shrink and grow again.
TEST_F(TargetTest, TargetListsOfAnyLengthKeepTheScanOrder) {
  std::vector<PlayerMain*> all;
  for (int i = 0; i < 7; ++i) all.push_back(Spawn(2, 0.5f + 0.5f * float(i), 0));
  PlayerTargetMgr& t = *self->mTargetMgr;
  for (int count : {1, 6, 2, 7, 1, 5, 7}) {
    SCOPED_TRACE(count);
    t.ScanMultipleTarget(0, 0, 9, 9, count);
    EXPECT_EQ(Targets(), std::vector<PlayerMain*>(all.begin(), all.begin() + count));
    t.ValidateTarget(0.1f);
    EXPECT_EQ(t.TargetCount(), count);
    EXPECT_EQ(t.GetDefaultTarget(), all.front());
  }
}

TEST_F(TargetTest, ValidationDropsFallenTargetsAndAgesTheLastHit) {
  PlayerMain* a = Spawn(2, 1, 0);
  PlayerMain* b = Spawn(2, 2, 0);
  PlayerTargetMgr& t = *self->mTargetMgr;
  t.SetTarget(std::vector<PlayerMain*>{a, b});
  t.SetLastHitPlayer(b);
  t.ValidateTarget(0.5f);
  EXPECT_FLOAT_EQ(t.GetLastHitPlayerEllaps(), 0.5f);
  b->mPlayerAttr->SetHP(0);
  t.ValidateTarget(0.5f);
  EXPECT_EQ(Targets(), std::vector<PlayerMain*>{a});
  EXPECT_EQ(t.GetLastHitPlayer(), nullptr);
  EXPECT_EQ(t.GetLastHitPlayerEllaps(), 0);
  // A destroyed component stays in the list but reads as none.
  std::erase_if(chars, [&](const Char& c) { return c.comp == a; });
  h.eng->DestroyImmediate(a->gameObject());
  t.ValidateTarget(0.1f);
  EXPECT_EQ(t.TargetCount(), 1);
  EXPECT_EQ(t.GetTarget(), nullptr);
}

// Validation's check of the first target is taken again as soon as what decides it changes,
// within the character's step; after the step even a change the game never makes is seen.
TEST_F(TargetTest, TheFirstTargetIsCheckedAnewOnceItChanges) {
  struct Case {
    const char* name;
    std::function<void(PlayerMain*)> change;
    bool endStep;
  };
  const std::vector<Case> cases = {
      {"HP gone", [](PlayerMain* p) { p->mPlayerAttr->SetHP(0); }, false},
      {"object deactivated", [](PlayerMain* p) { p->gameObject()->SetActive(false); }, false},
      {"object destroyed",
       [this](PlayerMain* p) {
         std::erase_if(chars, [&](const Char& ch) { return ch.comp == p; });
         h.eng->DestroyImmediate(p->gameObject());
       },
       false},
      {"HP written outside the step", [](PlayerMain* p) { p->mPlayerAttr->m_fHP = 0; }, true},
      {"left the main logic outside the step", [](PlayerMain* p) { p->mOwner->bRemoveFromMainLogic = true; }, true},
  };
  PlayerTargetMgr& t = *self->mTargetMgr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerMain* a = Spawn(2, 1, 0);
    t.SetTarget(a);
    t.ValidateTarget(0.1f);
    ASSERT_EQ(t.GetDefaultTarget(), a);
    c.change(a);
    if (c.endStep) t.EndFrameStep();
    EXPECT_EQ(t.GetDefaultTarget(), nullptr);
    EXPECT_EQ(t.GetTargetByIndex_Wrap(0), nullptr);
  }
}

// Inside a battle's walk one character's check of a target serves the next ones' while nothing
// counted changed: a counted change is seen by the next character, and a change the game never
// makes is seen by the first validation after the walk, in a new walk too.
TEST_F(TargetTest, AWalkSharesTargetChecksUntilTheyMayHaveChanged) {
  struct Case {
    const char* name;
    std::function<void(PlayerMain*)> change;
    bool inWalk;
  };
  const std::vector<Case> cases = {
      {"HP gone", [](PlayerMain* p) { p->mPlayerAttr->SetHP(0); }, true},
      {"object deactivated", [](PlayerMain* p) { p->gameObject()->SetActive(false); }, true},
      {"HP written between walks", [](PlayerMain* p) { p->mPlayerAttr->m_fHP = 0; }, false},
  };
  PlayerMain* other = Spawn(1, 2, 0);
  PlayerTargetMgr& first = *self->mTargetMgr;
  PlayerTargetMgr& next = *other->mTargetMgr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerMain* hero = Spawn(2, 1, 0);
    first.SetTarget(hero);
    next.SetTarget(hero);
    {
      const PlayerTargetMgr::SharedChecks walk;
      first.ValidateTarget(0.1f);
      first.EndFrameStep();
      ASSERT_EQ(first.TargetCount(), 1);
      if (c.inWalk) {
        c.change(hero);
        next.ValidateTarget(0.1f);
        next.EndFrameStep();
      }
    }
    if (!c.inWalk) {
      c.change(hero);
      const PlayerTargetMgr::SharedChecks walk;
      next.ValidateTarget(0.1f);
      next.EndFrameStep();
    }
    EXPECT_EQ(next.TargetCount(), 0);
  }
}

}  // namespace
