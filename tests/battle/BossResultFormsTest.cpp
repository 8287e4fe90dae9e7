// The break-through and world-boss fights' ends in the running client: the break-through
// form's time used, outcome panels and mailed awards; the world-boss result's place, damage
// and gold worked out from the rank reward table, the constants, the mail and the last blow;
// the world-boss damage panel's rows and its count-down to the event's end.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "StandingsFightSupport.h"
#include "actor/MainRole.h"
#include "battle/Battle_PVETeam.h"
#include "battle/Battle_WorldBoss.h"
#include "battle/UIBattleResultBreakThrough.h"
#include "core/GameTime.h"
#include "data/GameLang.h"
#include "data/ServerVariableMgr.h"
#include "features/quest/RankListMgr.h"
#include "battle/UIBattleResultGuild.h"
#include "features/standings/UIBattleResultDomanation.h"
#include "features/standings/UIBattleResultWorldBoss.h"
#include "features/standings/UIWorldBossDamage.h"
#include "support/Mutate.h"
#include "ui/UICountDown.h"
#include "ui/UIFormRes.h"

namespace clienttest {
namespace {

using namespace standingstest;
using Cell = std::tuple<int32_t, int32_t, std::string>;

constexpr int32_t kDamageAward = Battle_PVEBreakThrough::MAIL_PVE_BOSS_DAMAGE_AWARD;
constexpr int32_t kKillAward = Battle_PVEBreakThrough::MAIL_PVE_BOSS_KILL_AWARD;

class BossResultFormsTest : public StandingsFightTest {
 protected:
  void TearDown() override {
    for (int32_t idx : {UIWorldBossDamage::VARIABLE_WORLD_BOSS_ENDTIME, UIBattleResultWorldBoss::VARIABLE_WORLD_BOSS_LAST_ATTACK})
      ServerVariableMgr::Instance().mapVars.erase(idx);
    StandingsFightTest::TearDown();
  }
  Battle* EnterBreakThrough() { return Enter(kBreakThrough, {{53, "UIBattleResultBreakThrough"}}); }
  Battle* EnterWorldBoss() { return Enter(kWorldBoss, {{51, "UIBattleResultWorldBoss"}}); }
  // The end count-down as the boss's fall leaves it: stopped with `left` seconds to go.
  void StopClockAt(float left) {
    UICountDown* cd = HUD()->sceneEndTime.Get();
    ASSERT_NE(cd, nullptr);
    cd->fSec = left;
    HUD()->StopBreakThroughSceneEndTime();
  }
  UIWorldBossDamage* Panel() { return Form<UIWorldBossDamage>(); }
  int Wins() const {
    int n = 0;
    for (const auto& l : console.lines)
      if (l.text.find("UIBattle.DisplayWin") != std::string::npos) ++n;
    return n;
  }
};

// The time used is 600 s less the whole seconds left on the end count-down.
TEST_F(BossResultFormsTest, TheTimeUsedCountsTheWholeSecondsLeft) {
  const struct {
    float left;
    const char* shown;
  } cases[] = {{600, "00:00"}, {59.9f, "09:01"}, {0.4f, "10:00"}, {599.99f, "00:01"}, {-3, "10:00"}, {900, "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(UIBattleResultBreakThrough::CostTimeText(c.left), c.shown) << c.left;
}

// The boss fell with 59.9 s left: the success panel shows 09:01 used; the damage panel comes
// 1 s after the start and the leave button 0.5 s later.
TEST_F(BossResultFormsTest, AKilledBreakThroughBossShowsTheTimeUsedOnTheSuccessPanel) {
  ASSERT_NE(EnterBreakThrough(), nullptr);
  StopClockAt(59.9f);
  Battle_PVEBreakThrough::Cur()->isKillBoss = true;
  SendResult(10);
  auto* f = AwaitForm<UIBattleResultBreakThrough>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->costTime->text(), "09:01");
  EXPECT_TRUE(f->plSuc->activeSelf());
  EXPECT_TRUE(f->PlCostTime->activeSelf());
  EXPECT_FALSE(f->plFail->activeSelf());
  EXPECT_FALSE(f->goFlipCards->activeSelf());
  EXPECT_FALSE(f->goDamagePanel->activeSelf());
  EXPECT_FALSE(f->btnBack->gameObject()->activeSelf());
  float now = 0, damage = -1, back = -1;
  for (int i = 0; i < 100 && back < 0; ++i) {
    Frames(1, kFrame);
    now += kFrame;
    if (damage < 0 && f->goDamagePanel->activeSelf()) damage = now;
    if (f->btnBack->gameObject()->activeSelf()) back = now;
  }
  EXPECT_NEAR(damage, 1.0f, 2 * kFrame);
  EXPECT_NEAR(back - damage, 0.5f, 2 * kFrame);
}

// The list shows the awards the mails brought, each gold entry at its mailed amount however
// often a mail refills it; a failure shows the failure panel and hides the time even with a
// full list.
TEST_F(BossResultFormsTest, TheBreakThroughAwardsAreTheMailsAwardsAtEveryRefill) {
  ASSERT_NE(EnterBreakThrough(), nullptr);
  Mails({{1, kDamageAward, 1000, kStone, 2}});
  Battle_PVEBreakThrough::Cur()->isKillBoss = false;
  SendResult(10);
  auto* f = AwaitForm<UIBattleResultBreakThrough>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Cells(f->uilstAwardItem.Get()), (std::vector<Cell>{{kGold, 1000, "Gold"}, {kStone, 2, "Stone"}}));
  EXPECT_TRUE(f->plFail->activeSelf());
  EXPECT_FALSE(f->plSuc->activeSelf());
  EXPECT_FALSE(f->PlCostTime->activeSelf());

  Mails({{2, kKillAward, 500, 0, 0}});
  EXPECT_EQ(Cells(f->uilstAwardItem.Get()), (std::vector<Cell>{{kGold, 1500, "Gold"}, {kStone, 2, "Stone"}}));
  // The same mail again (read, say) and a world-boss award change nothing.
  Mails({{2, kKillAward, 500, 0, 0}, {3, 19014, 9000, 0, 0}});
  EXPECT_EQ(Cells(f->uilstAwardItem.Get()), (std::vector<Cell>{{kGold, 1500, "Gold"}, {kStone, 2, "Stone"}}));
  EXPECT_EQ(Battle_PVEBreakThrough::lstItemGain.GetItemNum(kGold), 1500) << "the stored awards stay as mailed";
}

class WorldBossResultTest : public BossResultFormsTest {
 protected:
  // Rank rewards of type 8: place 1 (3000 gold, 5 of item b), places 2 to 10 (1000, 2); the
  // constants: base 100, digit divisors 1000, item b the stone plus 3, last blow 700.
  void DeliverTables() {
    Config::RankReward rew;
    for (auto [rank, a, b] : {std::tuple{1, 3000, 5}, {10, 1000, 2}}) {
      auto* r = rew.add_item();
      r->set_idx(rew.item_size());
      r->set_type(8);
      r->set_rank(rank);
      r->set_num_a(a);
      r->set_num_b(b);
    }
    Send("Msg.GetConfig.Res", itemtest::Delivery({{900, &rew}}));
    Counters({{520105, 100}, {520106, 1000}, {520107, 1000}, {520108, 1000}, {520111, 700}, {520118, kStone}, {520119, 3}});
  }
  // The top list and the own ranks; place 0 leaves the role out of both.
  void Standing(int32_t place, int32_t val) {
    std::vector<std::tuple<int64_t, std::string, int32_t, int32_t>> top = {
        {7001, "Ann", 1, 9000000}, {7002, "Bob", 2, 5000000}, {7003, "Cid", 3, 2000000}};
    if (place > 0 && place <= 3) top[size_t(place - 1)] = {kHero, "Hero", place, val};
    Ranks(16392, top);
    // Place 0: an own record without damage, which is no rank.
    Ranks(8192, {{kHero, "Hero", place, val}}, 8);
  }
};

// Place, damage and gold: the rank row's gold, the base, a bonus per damage digit 6 to 8 that
// is not 0 (taken from the list's value), the last blow; a mail's gold replaces the computed
// amount; without an own rank text 195 and no gold.
TEST_F(WorldBossResultTest, TheGoldTableFollowsPlaceDamageConstantsMailAndLastBlow) {
  GameLang::SetText(195, "unranked");
  ASSERT_NE(EnterWorldBoss(), nullptr);
  DeliverTables();
  const struct {
    const char* name;
    int32_t place, val, counter;
    const char* lastBlow;
    const char* rank;
    const char* damage;
    std::vector<Cell> cells;
  } cases[] = {
      {"place 3: the list's value, digits 6 and 7", 3, 1234567, 1234567, "", "3", "1234567",
       {{kGold, 2300, "+2300"}, {kStone, 5, "+5"}}},
      {"place 4: the counter's damage, whose digit 7 counts the list's 0", 4, 500, 2000000, "", "4", "2000000",
       {{kGold, 1100, "+1100"}, {kStone, 5, "+5"}}},
      {"place 1 with the last blow", 1, 10, 0, "Hero", "1", "10", {{kGold, 3800, "+3800"}, {kStone, 8, "+8"}}},
      {"another's last blow", 1, 10, 0, "Ann", "1", "10", {{kGold, 3100, "+3100"}, {kStone, 8, "+8"}}},
      {"no own rank", 0, 0, 0, "", "unranked", "0", {{kGold, 0, "+0"}}},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Standing(c.place, c.val);
    me()->UpdateCounterValue(UIBattleResultWorldBoss::COUNTER_WORLD_BOSS_DAM, c.counter, false);
    Variable(UIBattleResultWorldBoss::VARIABLE_WORLD_BOSS_LAST_ATTACK, 0, c.lastBlow);
    SendResult(10);
    auto* f = first ? AwaitForm<UIBattleResultWorldBoss>() : Form<UIBattleResultWorldBoss>();
    first = false;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtRank->text(), c.rank);
    EXPECT_EQ(f->txtDamage->text(), c.damage);
    EXPECT_EQ(Cells(f->uilstAwardItem.Get()), c.cells);
    if (c.place > 0) {
      EXPECT_TRUE(f->GoRank1->activeSelf());
      EXPECT_EQ(f->txtName2->text(), c.place == 2 ? "Hero" : "Bob");
      EXPECT_EQ(f->GoLastBlood->activeSelf(), std::string(c.lastBlow) != "");
    }
  }
}

// The award mail ends the fight: its 5000 gold is the gold shown, plus the last blow's, once;
// the form hears the same mail again without adding it twice.
TEST_F(WorldBossResultTest, TheAwardMailsGoldIsTheGoldShownOnce) {
  ASSERT_NE(EnterWorldBoss(), nullptr);
  DeliverTables();
  Standing(2, 400);
  Variable(UIBattleResultWorldBoss::VARIABLE_WORLD_BOSS_LAST_ATTACK, 0, "Hero");
  Mails({{11, 19014, 5000, 0, 0}});
  auto* f = AwaitForm<UIBattleResultWorldBoss>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Cells(f->uilstAwardItem.Get()), (std::vector<Cell>{{kGold, 5700, "+5700"}, {kStone, 5, "+5"}}));
  Mails({{11, 19014, 5000, 0, 0}});
  EXPECT_EQ(Cells(f->uilstAwardItem.Get()), (std::vector<Cell>{{kGold, 5700, "+5700"}, {kStone, 5, "+5"}}));
  EXPECT_EQ(Wins(), 1);
  EXPECT_FALSE(f->btnBack->gameObject()->activeSelf());
  Frames(int(3.0f / kFrame) + 2, kFrame);
  EXPECT_TRUE(f->btnBack->gameObject()->activeSelf());
}

TEST_F(WorldBossResultTest, TheDigitOfADamageCountsFromTheRight) {
  const struct {
    int64_t num;
    int n;
    int64_t digit;
  } cases[] = {{1234567, 6, 2}, {1234567, 7, 1}, {1234567, 8, 0}, {9, 1, 9}, {0, 6, 0}};
  for (const auto& c : cases) EXPECT_EQ(UIBattleResultWorldBoss::FindNum(c.num, c.n), c.digit) << c.num << " " << c.n;
}

// The damage panel shows at the world-boss fight's start: the top ten, the own record after
// them with its own place when it stands lower, never twice when it is among them.
TEST_F(WorldBossResultTest, TheDamagePanelAppendsTheOwnRecordBelowTheTopTenOnly) {
  ASSERT_NE(EnterWorldBoss(), nullptr);
  UIWorldBossDamage* p = Panel();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->gameObject()->activeSelf());
  auto names = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < p->uilstPlayers->ActiveCount(); ++i)
      out.push_back(dynamic_cast<UIWorldBossDamageInfo*>(p->uilstPlayers->At(i))->txtName->text());
    return out;
  };
  for (int ownIndex : {10, 4}) {
    SCOPED_TRACE(ownIndex);
    std::vector<std::tuple<int64_t, std::string, int32_t, int32_t>> top;
    for (int i = 0; i < 12; ++i) {
      const bool own = i == ownIndex;
      top.emplace_back(own ? kHero : 8000 + i, own ? "Hero" : "p" + std::to_string(i), 0, 1000 - i);
    }
    Ranks(8192, {{kHero, "Hero", 99, 1000 - ownIndex}}, 8);
    Ranks(16392, top);
    const std::vector<std::string> shown = names();
    if (ownIndex == 10) {
      ASSERT_EQ(shown.size(), 11u);
      EXPECT_EQ(shown[9], "10.p9：");
      EXPECT_EQ(shown[10], "11.Hero：");
    } else {
      ASSERT_EQ(shown.size(), 10u);
      EXPECT_EQ(shown[4], "5.Hero：");
    }
  }
  auto* first = dynamic_cast<UIWorldBossDamageInfo*>(p->uilstPlayers->At(0));
  EXPECT_FLOAT_EQ(first->picDamage->fillAmount(), 1);
  EXPECT_EQ(first->picDamage->spriteName(), "Ui/tiao4");
}

// The count-down to the event's end: no end time, or one now, shows the event as not running
// and never ends the fight; a time ahead counts down from 2 s short of it and ends the fight
// once at zero; one already past ends it at once.
TEST_F(WorldBossResultTest, TheEventsEndCountsDownOnlyFromAKnownEndTime) {
  ASSERT_NE(EnterWorldBoss(), nullptr);
  ServerTime(1800000000);
  UIWorldBossDamage* p = Panel();
  ASSERT_NE(p, nullptr);
  const struct {
    const char* name;
    bool set;
    int32_t end;
    const char* label;
    bool endsAtOnce;
  } cases[] = {{"no end time", false, 0, "(未开启)", false},
               {"ended at zero", true, 0, "(未开启)", false},
               {"end now", true, 1, "(未开启)", false},
               {"end past", true, -30, "", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServerVariableMgr::Instance().mapVars.erase(UIWorldBossDamage::VARIABLE_WORLD_BOSS_ENDTIME);
    // Ends of 1 and below stand for the current server second and that many seconds ago; the
    // record is stored as its answer stores it, in the frame the panel shows, so no second passes.
    if (c.set) {
      Def::Variable v;
      v.set_idx(UIWorldBossDamage::VARIABLE_WORLD_BOSS_ENDTIME);
      v.set_val_i(c.end == 0 ? 0 : GameTime::CurServerTime() + c.end - 1);
      ServerVariableMgr::Instance().AddUpdate(v);
    }
    p->endTime->SetText("");
    const int before = Wins();
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    Frames(10, kFrame);
    EXPECT_EQ(p->endTime->text(), c.label);
    EXPECT_LE(p->cd->fSec, 0.0f) << "no count-down";
    EXPECT_EQ(Wins() - before, c.endsAtOnce ? 1 : 0);
  }
}

TEST_F(WorldBossResultTest, TheCountDownToTheEventsEndEndsTheFightOnce) {
  ASSERT_NE(EnterWorldBoss(), nullptr);
  ServerTime(1800000000);
  Variable(UIWorldBossDamage::VARIABLE_WORLD_BOSS_ENDTIME, GameTime::CurServerTime() + 4);
  UIWorldBossDamage* p = Panel();
  ASSERT_NE(p, nullptr);
  // Shown again, as the HUD shows it at each fight's start.
  p->gameObject()->SetActive(false);
  p->gameObject()->SetActive(true);
  EXPECT_GT(p->cd->fSec, 0.5f);
  EXPECT_LE(p->cd->fSec, 2.0f);
  EXPECT_TRUE(PumpUntil([&] { return Wins() == 1; }, kFrame));
  Frames(200, kFrame);
  EXPECT_EQ(Wins(), 1);
  EXPECT_NE(AwaitForm<UIBattleResultWorldBoss>(), nullptr);
}

// Damaged rank lists, award mails and variables reach the shown damage panel and result form:
// the client stays connected, every answer is taken or dropped whole, the form keeps showing
// a place and its gold is never below 0.
TEST_F(WorldBossResultTest, DamagedRanksMailsAndVariablesNeverBreakThePanelOrTheForm) {
  ASSERT_NE(EnterWorldBoss(), nullptr);
  ServerTime(1800000000);
  DeliverTables();
  Standing(4, 1234567);
  SendResult(10);
  auto* f = AwaitForm<UIBattleResultWorldBoss>();
  ASSERT_NE(f, nullptr);
  Msg::GetRanks::Res top;
  top.set_type(16392);
  for (int i = 0; i < 12; ++i) {
    Def::Rank* r = top.add_rank();
    r->set_rid(i == 5 ? kHero : 9000 + i);
    r->mutable_role()->set_name("p" + std::to_string(i));
    r->set_type(8);
    r->set_cur_rank(i + 1);
    r->set_cur_val(99999999 - i * 1000);
  }
  Msg::GetMails::Res mails;
  Def::Mail* m = mails.add_mail();
  m->set_id(50);
  m->set_type(19014);
  m->set_item_idx_a(kGold);
  m->set_item_stack_a(5000);
  m->set_item_idx_b(kStone);
  m->set_item_stack_b(2);
  Msg::GetVariables::Res vars;
  Def::Variable* v = vars.add_var();
  v->set_idx(UIWorldBossDamage::VARIABLE_WORLD_BOSS_ENDTIME);
  v->set_val_i(1800000000 + 600);
  Def::Variable* lb = vars.add_var();
  lb->set_idx(UIBattleResultWorldBoss::VARIABLE_WORLD_BOSS_LAST_ATTACK);
  lb->set_name("Hero");
  const std::pair<const char*, std::string> bodies[] = {
      {"Msg.GetRanks.Res", top.SerializeAsString()},
      {"Msg.GetMails.Res", mails.SerializeAsString()},
      {"Msg.GetVariables.Res", vars.SerializeAsString()}};
  std::mt19937 rng(20261228);
  for (int round = 0; round < 150; ++round) {
    const auto& [name, body] = bodies[round % 3];
    server.SendRaw(name, testsupport::Mutate(body, rng), server.Keyed());
    Sync();
    if (round % 10 == 9) {
      Panel()->gameObject()->SetActive(false);
      Panel()->gameObject()->SetActive(true);
      SendResult(10);
    }
    Frames(3, kFrame);
    ASSERT_TRUE(net().IsConnected()) << round;
    ASSERT_EQ(Form<UIBattleResultWorldBoss>(), f) << round;
    EXPECT_FALSE(f->txtRank->text().empty()) << round;
    for (const auto& [idx, count, label] : Cells(f->uilstAwardItem.Get())) EXPECT_GE(count, 0) << round << " item " << idx;
  }
}

// The HUD and result bundles as the build packs them: the world-boss fight shows the shipped
// damage panel, and every boss and ranked form's template binds its parts.
TEST_F(WorldBossResultTest, TheShippedTemplatesCarryThePanelAndTheForms) {
  const std::filesystem::path from = std::filesystem::path(CLIENT_BINARY_DIR) / "data/Resources/Bundles/android";
  const std::filesystem::path to = h.DataDir() / "Resources" / "Bundles" / "android";
  for (const char* b : {"uibattle", "uibattleresult"})
    std::filesystem::copy_file(from / (std::string(b) + ".bytes"), to / (std::string(b) + ".bytes"),
                               std::filesystem::copy_options::overwrite_existing);
  ASSERT_NE(EnterWorldBoss(), nullptr);
  UIWorldBossDamage* p = Panel();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->gameObject()->activeInHierarchy());
  EXPECT_EQ(p->endTime->text(), "(未开启)");
  Ranks(16392, {{7001, "Ann", 1, 900}, {kHero, "Hero", 2, 450}});
  ASSERT_EQ(p->uilstPlayers->ActiveCount(), 2);
  EXPECT_EQ(dynamic_cast<UIWorldBossDamageInfo*>(p->uilstPlayers->At(1))->picDamage->fillAmount(), 0.5f);
  widgets::Click(p->BtnIcon->gameObject());
  EXPECT_FALSE(p->bOpen);
  EXPECT_EQ(p->BtnIcon->spriteName(), "Battle/Open");

  auto bound = [](engine::GameObject* go, const std::string& name) -> bool {
    if (name == "UIBattleResultBreakThrough") {
      auto* f = go->GetComponent<UIBattleResultBreakThrough>();
      return f && f->costTime && f->plSuc && f->plFail && f->PlCostTime && f->uilstAwardItem && f->btnBack;
    }
    if (name == "UIBattleResultWorldBoss") {
      auto* f = go->GetComponent<UIBattleResultWorldBoss>();
      return f && f->txtRank && f->txtDamage && f->txtName3 && f->GoLastBlood && f->txtNameLB && f->uilstAwardItem;
    }
    if (name == "UIBattleResultGuild") {
      auto* f = go->GetComponent<UIBattleResultGuild>();
      return f && f->pbExp && f->txtExp && f->txtDamage && f->grAwardItem;
    }
    auto* f = go->GetComponent<UIBattleResultDomanation>();
    return f && f->txtRank && f->txtPoint && f->GoFirstBlood && f->txtNameFB && f->txtPoint3 && f->uilstAwardItem;
  };
  for (const char* name : {"UIBattleResultBreakThrough", "UIBattleResultWorldBoss", "UIBattleResultGuild", "UIBattleResultDomanation"}) {
    engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UIBattleResult", name, HUD()->transform());
    ASSERT_NE(go, nullptr) << name;
    EXPECT_TRUE(bound(go, name)) << name;
    go->SetActive(false);
  }
}

}  // namespace
}  // namespace clienttest
