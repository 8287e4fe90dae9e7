// The card atlas forms and the hero hall in the running client against the test game server,
// with their shipped templates: the atlas list's locks, the group list's activation bits and
// requests, the card list's counts and the recycling of surplus cards, the atlas fight's
// checks; the hero hall's slots, hero HP, buff choice and the dragon slayer scene it enters.
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../app/HeldServerClock.h"
#include "../../app/RequestsOf.h"
#include "../../item/ItemTestSupport.h"
#include "support/Mutate.h"
#include "Cfg/AtlasBase.pb.h"
#include "Cfg/AtlasGroup.pb.h"
#include "Cfg/AtlasGroupAttr.pb.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/GetRoles.pb.h"
#include "Msg/GetVariables.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "battle/Battle_Dragon.h"
#include "core/GameTime.h"
#include "data/CounterConf.h"
#include "features/stages/DungeonMgr.h"
#include "features/stages/UIDungeon.h"
#include "features/stages/UIDungeonAtlasDetail.h"
#include "features/quest/WorldBossMgr.h"
#include "features/standings/UIHeroHall.h"
#include "item/DungeonConf.h"
#include "item/UIItemButton.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIUtils.h"

namespace clienttest {
namespace {

using namespace itemtest;

constexpr int32_t kTown = 991000;
constexpr int kGuiLayer = 5;
constexpr int32_t kStage = 160001;    // atlas 1's current stage (category 16)
constexpr int32_t kSlayer = 240001;   // the six dragon slayer scenes 240001..240006
constexpr int32_t kCardA = 940101, kCardB = 940102, kCardC = 940103;
constexpr int32_t kSceneCounter = 10011000, kBitsCounter = 10010001, kActiveCounter = 9300;

constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})";

std::string Shipped(const std::string& name) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles" / name / (name + ".prefab"));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AtlasFormsLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    for (int n : {101, 105, 358, 359, 360, 364, 365, 366, 367, 368, 369, 370, 1338}) GameLang::SetText(n, "T" + std::to_string(n));
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    for (const char* t : {"UIDungeon", "UIDungeonAtlasDetail", "UIHeroHall", "UIHeroHallSelectBuff"})
      h.WriteTemplateBundle(t, {{t, Shipped(t)}});

    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    // The fixture's rows of the two categories go: the forms read every row of theirs.
    auto* items = table->mutable_item();
    for (int i = items->size() - 1; i >= 0; --i)
      if (items->Get(i).cate() == 16 || items->Get(i).cate() == 24) items->DeleteSubrange(i, 1);
    auto add = [&](int32_t idx, int32_t cate, const char* name) {
      auto* row = table->add_item();
      row->set_idx(idx);
      row->set_type(1);
      row->set_cate(cate);
      row->set_name(name);
      return row;
    };
    add(kTown, 93, "town")->set_type(0);
    add(kStage, 16, "imp den")->set_boss("not a number");
    add(kStage + 1, 16, "bat cave");
    // Listed out of index order: the hall sorts them.
    for (int32_t i : {6, 2, 4, 1, 5, 3}) add(kSlayer + i - 1, 24, "slayer");
    SceneConfMgr::Instance().mSceneBaseConf = table;
    auto attr = std::make_shared<Config::SceneAttr>();
    attr->add_item()->set_cate(16);
    SceneConfMgr::Instance().mSceneAttrConf = attr;
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    ClientTest::TearDown();
  }

  // Atlas 1: group 1 needs A once, group 2 needs A twice and B once; atlas 2: group 1 needs C
  // (and A once, when the card is shared).
  UILobby* Town(bool bSharedCard = false) {
    UILobby* hub = EnterHubTown(kTown, 30);
    Config::ItemBase base;
    for (int32_t c : {kCardA, kCardB, kCardC}) BaseRow(base, c, "Card", 1, 46, 99);
    Config::AtlasBase atlases;
    for (auto [idx, name] : {std::pair{1, "Cave"}, {2, "Marsh"}}) {
      auto* r = atlases.add_item();
      r->set_idx(idx);
      r->set_name(name);
      r->set_num(2);
    }
    Config::AtlasGroup groups;
    auto group = [&](int32_t atlas, int32_t idx, const char* name, int32_t a, int32_t na, int32_t b, int32_t nb) {
      auto* g = groups.add_item();
      g->set_atlas_idx(atlas);
      g->set_idx(idx);
      g->set_name(name);
      g->set_card_a(a);
      g->set_num_a(na);
      g->set_card_b(b);
      g->set_num_b(nb);
    };
    group(1, 1, "Pack", kCardA, 1, 0, 0);
    group(1, 2, "Court", kCardA, 2, kCardB, 1);
    group(2, 1, "Pond", kCardC, 1, bSharedCard ? kCardA : 0, bSharedCard ? 1 : 0);
    Config::AtlasGroupAttr bonus;
    auto* b = bonus.add_item();
    b->set_atlas_idx(1);
    b->set_idx(1);
    b->set_attr_a(1);
    b->set_val_a(100);
    b->set_ratio_a(250);
    Config::CounterBase counters;
    for (auto [idx, val] : {std::pair{17016, 2}, {520005, 3}, {520006, 50}, {17024, 3}}) {
      auto* r = counters.add_item();
      r->set_idx(idx);
      r->set_val(val);
    }
    Send("Msg.GetConfig.Res", Delivery({{220, &base}, {906, &atlases}, {907, &groups}, {908, &bonus}, {901, &counters}}));
    Sync();
    // What the login's preload does once the tables are in: the atlases' card packages.
    DungeonConf::Instance().AfterDataComplete();
    ClearNotices();
    return hub;
  }
  void Counter(int32_t type, int32_t num) {
    Msg::SetCounter::Res res;
    res.mutable_counter()->set_role(kHero);
    res.mutable_counter()->set_type(type);
    res.mutable_counter()->set_num(num);
    Send("Msg.SetCounter.Res", res);
    Sync();
  }
  void Bag(const std::vector<Def::Item>& records) {
    Msg::GetItems::Res res;
    for (const Def::Item& r : records) *res.add_item() = r;
    Send("Msg.GetItems.Res", res);
    Sync();
  }
  static std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& n : Notices()) out.push_back(n.sMsg);
    return out;
  }
  template <class F>
  static F* Form(engine::Handle<UIForm>& cache) {
    F* f = cache ? dynamic_cast<F*>(cache.Get()) : nullptr;
    return f && f->eStatus() == UIForm::show ? f : nullptr;
  }
  UIDungeonAtlasDetail* OpenDetail(UILobby* hub) {
    hub->InvokeUIDungeon(nullptr);
    Frames(5);
    auto* list = Form<UIDungeon>(hub->mUIDungeon);
    if (!list || list->ShownItems().empty()) return nullptr;
    list->OnClickDungeonItemButton(list->ShownItems()[0]);
    Frames(5);
    return Form<UIDungeonAtlasDetail>(hub->mUIDungeonItemDetail);
  }
};

// Atlases are listed in table order; one without a stage is locked and its click shows the
// unlock conditions instead of the detail form, which an unlocked one opens.
TEST_F(AtlasFormsLoopbackTest, AtlasListLocksAtlasesWithoutStage) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  Counter(kSceneCounter + 1, kStage);
  Counter(kActiveCounter + 1, 1);
  hub->InvokeUIDungeon(nullptr);
  Frames(5);
  auto* list = Form<UIDungeon>(hub->mUIDungeon);
  ASSERT_NE(list, nullptr);
  const auto items = list->ShownItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items[0]->BUnLocked);
  EXPECT_FALSE(items[0]->goLock->activeSelf());
  EXPECT_EQ(items[0]->lblNum->text(), "[00FF60]1[-]/2");
  EXPECT_FALSE(items[1]->BUnLocked);
  EXPECT_TRUE(items[1]->goLock->activeSelf());

  items[1]->OnClick();
  EXPECT_TRUE(list->goMessage->activeSelf());
  EXPECT_EQ(list->txtMessageTitle->text(), "T360");
  EXPECT_EQ(Form<UIDungeonAtlasDetail>(hub->mUIDungeonItemDetail), nullptr);

  items[0]->OnClick();
  Frames(5);
  auto* detail = Form<UIDungeonAtlasDetail>(hub->mUIDungeonItemDetail);
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(detail->mCurAtlasBaseItem);
  EXPECT_EQ(detail->mCurAtlasBaseItem->idx(), 1);
  ASSERT_TRUE(detail->mPveConf);
  EXPECT_EQ(detail->mPveConf->idx(), kStage);
  EXPECT_TRUE(Logged("UnAble to parse boss ID: not a number"));
}

// A group is activated when bit (g - 1) of counter 10010001 + 2 x atlas is set: its marker
// shows, its button hides and its bonus enters the sum; others keep the button, enabled only
// while every card is held.
TEST_F(AtlasFormsLoopbackTest, GroupBitsMarkActivatedGroups) {
  struct Case {
    const char* what;
    int32_t bits;
    bool active1, active2;
  };
  const Case cases[] = {
      {"none", 0, false, false}, {"group 1", 0b01, true, false}, {"group 2", 0b10, false, true}, {"both", 0b11, true, true}};
  UILobby* hub = Town();
  Counter(kSceneCounter + 1, kStage);
  Bag({ItemRecord(11, kCardA, 0, 0, 1)});
  UIDungeonAtlasDetail* detail = OpenDetail(hub);
  ASSERT_NE(detail, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Counter(kBitsCounter + 2 * 1, c.bits);
    std::map<int32_t, UIDungeonAtlasGroupItem*> byIdx;
    for (UIDungeonAtlasGroupItem* g : detail->mUICombineList->ShownGroups()) byIdx[g->nGroupIdx] = g;
    ASSERT_EQ(byIdx.size(), 2u);
    const bool want[] = {c.active1, c.active2};
    for (int g = 1; g <= 2; ++g) {
      EXPECT_EQ(byIdx[g]->mBAlreadyActived, want[g - 1]) << "group " << g;
      EXPECT_EQ(byIdx[g]->mGoActivedFlag->activeSelf(), want[g - 1]) << "group " << g;
      EXPECT_EQ(byIdx[g]->mGoBtnActive->activeSelf(), !want[g - 1]) << "group " << g;
    }
    // Group 1 needs the one held card; group 2 also a B the bag lacks.
    if (!c.active1) {
      EXPECT_TRUE(byIdx[1]->mGoBtnActive->GetComponent<widgets::Button>()->isEnabled());
    }
    if (!c.active2) {
      EXPECT_FALSE(byIdx[2]->mGoBtnActive->GetComponent<widgets::Button>()->isEnabled());
      EXPECT_EQ(byIdx[2]->Cards()[1]->picIcon->color(), UIDef::COLOR_FUNCTION_GRAY);
    }
    const auto& sum = detail->mUICombineList->lstTotalAddAttr;
    ASSERT_FALSE(sum.empty());
    EXPECT_EQ(sum[0].v, c.active1 ? 100 : 0);
    // Not activated before activated.
    EXPECT_EQ(detail->mUICombineList->ShownGroups().front()->mBAlreadyActived, c.active1 && c.active2);
  }
  Counter(kBitsCounter + 2 * 1, 0);
  UIDungeonAtlasGroupItem* first = detail->mUICombineList->ShownGroups().front();
  ASSERT_EQ(first->nGroupIdx, 1);  // activatable before not
  first->OnClickActiveBtn();
  const auto asked = RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].evt(), 204002);
  EXPECT_EQ(asked[0].arg_a(), 1);
  EXPECT_EQ(asked[0].arg_b(), 1);
}

// Need 3 (one A for group 1, two for group 2), one spent on the activated group 1 and three in
// the bag: the card list shows 4/3 and the recycle panel offers the one surplus A, which the
// confirmation sends as one fusion of the held record; with no surplus the button refuses.
TEST_F(AtlasFormsLoopbackTest, SurplusCardsAreRecycledInOneFusion) {
  UILobby* hub = Town();
  Counter(kSceneCounter + 1, kStage);
  Counter(kBitsCounter + 2 * 1, 0b01);
  Bag({ItemRecord(77, kCardA, 0, 0, 3), ItemRecord(78, kCardB, 0, 0, 1)});
  UIDungeonAtlasDetail* detail = OpenDetail(hub);
  ASSERT_NE(detail, nullptr);
  detail->OnClickTuJianBtn();
  Frames(2);
  UIDungeonCardList* cards = detail->mUICardList.Get();
  ASSERT_TRUE(cards->gameObject()->activeSelf());
  ASSERT_EQ(cards->Blocks().size(), 1u);  // atlas 2 is locked
  std::map<int32_t, UIItemButton*> byCard;
  for (UIItemButton* b : cards->Blocks()[0]->Cards()) byCard[b->mItem->src.idx()] = b;
  ASSERT_EQ(byCard.size(), 2u);
  EXPECT_EQ(byCard[kCardA]->txtNameNum2->text(), "4/3");
  EXPECT_EQ(byCard[kCardA]->txtNameNum2->color(), UIUtils::COLOR_CAN_DO);
  EXPECT_EQ(byCard[kCardB]->txtNameNum2->text(), "1/1");

  // The first opening leaves the panel closed; the button opens it.
  EXPECT_FALSE(cards->plRecycle->gameObject()->activeSelf());
  cards->OnBtnRecycleBatch();
  ASSERT_TRUE(cards->plRecycle->gameObject()->activeSelf());
  ASSERT_EQ(cards->plRecycle->lstItemRecy.size(), 1u);
  EXPECT_EQ(cards->plRecycle->lstItemRecy[0]->src.stack(), 1);
  Sync();
  cards->plRecycle->OnBtnConfirm();
  const auto fused = RequestsOf<Msg::OperItems::Req>(Sync(), "Msg.OperItems.Req");
  ASSERT_EQ(fused.size(), 1u);
  EXPECT_EQ(fused[0].oper(), 200212);
  ASSERT_EQ(fused[0].item_size(), 1);
  EXPECT_EQ(fused[0].item(0).id(), 77);
  EXPECT_EQ(fused[0].item(0).idx(), kCardA);
  EXPECT_EQ(fused[0].item(0).stack(), 1);
  EXPECT_FALSE(cards->plRecycle->gameObject()->activeSelf());
  EXPECT_EQ(WaitText(), "T370");

  // The server takes the surplus: nothing is left to recycle.
  Bag({ItemRecord(77, kCardA, 0, 0, 2)});
  ClearNotices();
  cards->OnBtnRecycleBatch();
  EXPECT_FALSE(cards->plRecycle->gameObject()->activeSelf());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"T369"}));
}

// A card that both unlocked atlases need (A: three for atlas 1, one for atlas 2) counts its
// bag copies once against the four needed: two held leave nothing to recycle, five one copy.
TEST_F(AtlasFormsLoopbackTest, ACardTwoAtlasesNeedCountsItsCopiesOnceAgainstBothNeeds) {
  UILobby* hub = Town(true);
  Counter(kSceneCounter + 1, kStage);
  Counter(kSceneCounter + 2, kStage + 1);
  struct Case {
    int32_t held;
    int32_t offered;  // 0: nothing to recycle
  };
  for (const Case& c : {Case{2, 0}, Case{4, 0}, Case{5, 1}}) {
    SCOPED_TRACE(c.held);
    Bag({ItemRecord(77, kCardA, 0, 0, c.held)});
    UIDungeonAtlasDetail* detail = OpenDetail(hub);
    ASSERT_NE(detail, nullptr);
    detail->OnClickTuJianBtn();
    Frames(2);
    UIDungeonCardList* cards = detail->mUICardList.Get();
    ASSERT_EQ(cards->Blocks().size(), 2u);
    ClearNotices();
    cards->OnBtnRecycleBatch();
    if (c.offered == 0) {
      EXPECT_FALSE(cards->plRecycle->gameObject()->activeSelf());
      EXPECT_EQ(Shown(), (std::vector<std::string>{"T369"}));
    } else {
      ASSERT_TRUE(cards->plRecycle->gameObject()->activeSelf());
      ASSERT_EQ(cards->plRecycle->lstItemRecy.size(), 1u);
      EXPECT_EQ(cards->plRecycle->lstItemRecy[0]->src.idx(), kCardA);
      EXPECT_EQ(cards->plRecycle->lstItemRecy[0]->src.stack(), c.offered);
    }
    detail->OnClose();
    Frames(5);
  }
}

// The fight asks for the challenge only with a known stage and a ticket; without a stage the
// player is told, where nothing at all used to happen.
TEST_F(AtlasFormsLoopbackTest, AtlasFightNeedsStageAndTicket) {
  struct Case {
    const char* what;
    int32_t stage, passes;
    std::vector<std::string> shown;
    bool sent;
  };
  const Case cases[] = {
      {"stage and tickets", kStage, 1, {}, true},
      {"no ticket left", kStage, 2, {"T359"}, false},
      {"no such stage", 999999, 0, {"T366"}, false},
      {"no stage at all", 0, 0, {"T366"}, false},
  };
  Town();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Counter(kSceneCounter + 1, c.stage);
    Counter(17016, c.passes);
    ClearNotices();
    Sync();
    DungeonMgr::Instance().AskToFight(1);
    const auto asked = RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req");
    EXPECT_EQ(Shown(), c.shown);
    ASSERT_EQ(asked.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(asked[0].evt(), 204005);
      EXPECT_EQ(asked[0].arg_a(), 1);
      EXPECT_EQ(WaitText(), "T358");
    }
    EXPECT_EQ(DungeonMgr::Instance().CurAtlasIdx(), 1);
  }
  EXPECT_TRUE(Logged("atlas 1 has no valid stage"));
}

// The boss preview scales to 2 / the model's height; a model without a height keeps scale 1
// where the division gave infinity.
TEST(AtlasPreviewScale, HeightlessModelKeepsItsSize) {
  EXPECT_FLOAT_EQ(UIDungeonAtlasDetail::PreviewScale(4.0f), 0.5f);
  EXPECT_FLOAT_EQ(UIDungeonAtlasDetail::PreviewScale(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(UIDungeonAtlasDetail::PreviewScale(-1.0f), 1.0f);
}

// A hero's HP is (damage x 10000 / d) x 120 with d 120 when 0, 10000 when not above 0; the
// product stays exact past the 32-bit range.
TEST(HeroHallHp, DamageScalesInSixtyFourBits) {
  struct Case {
    int64_t val, divisor, hp;
  };
  const Case cases[] = {
      {50, 0, 4166 * 120},
      {50, 120, 4166 * 120},
      {0, 0, 10000},
      {-5, 0, 10000},
      {2'000'000'000, 120, int64_t{2'000'000'000} * 10000 / 120 * 120},
      {300'000, 1, int64_t{300'000} * 10000 * 120},
  };
  for (const Case& c : cases) EXPECT_EQ(UIHeroHallRole::HeroHp(c.val, c.divisor), c.hp) << c.val << "/" << c.divisor;
}

// The hall is open on the boss's day of death and the next, by the configured zone's days:
// a death in a day's last second still counts on the next day's last second, no longer a
// second later, and a death at a day's start counts for almost two days.
TEST_F(AtlasFormsLoopbackTest, TheHallIsOpenOnTheDeathsDayAndTheNextByTheZonesDays) {
  UILobby* hub = Town();
  const auto at = [](int day, int h, int m, int sec) {
    return static_cast<int32_t>(GameTime::GetDateTime(2026, 12, day, h, m, sec).nSeconds -
                                int64_t{ClientSettings::nTimeZone} * 3600);
  };
  struct Case {
    int32_t died, now;
    bool open;
  };
  const Case cases[] = {{at(28, 23, 59, 59), at(28, 23, 59, 59), true},
                        {at(28, 23, 59, 59), at(29, 23, 59, 59), true},
                        {at(28, 23, 59, 59), at(30, 0, 0, 0), false},
                        {at(28, 0, 0, 0), at(29, 23, 59, 59), true},
                        {at(28, 0, 0, 0), at(30, 0, 0, 0), false}};
  for (const Case& c : cases) {
    Msg::GetVariables::Res vars;
    auto* v = vars.add_var();
    v->set_idx(805100);
    v->set_stamp(c.died);
    Send("Msg.GetVariables.Res", vars);
    Sync();
    HoldServerClockAt(c.now);
    EXPECT_EQ(WorldBossMgr::IsDragonDie(), c.open) << GameTime::TimeToString(c.died) << " to " << GameTime::TimeToString(c.now);
  }
  // The last case closes the shown hall.
  HoldServerClockAt(cases[4].now);
  auto* hall = dynamic_cast<UIHeroHall*>(hub->InvokeUIHeroHall());
  Frames(2);
  ASSERT_NE(hall, nullptr);
  EXPECT_TRUE(hall->goNotOpenTip->activeSelf());
}

// The hall opens when the boss died today or yesterday, fills a slot per top-list hero as
// its record arrives and, for the hero in place 2 with the second buff, enters the fifth
// dragon slayer scene by index; a hero itself may not challenge.
TEST_F(AtlasFormsLoopbackTest, HeroHallChallengesTheHerosSceneForTheBuff) {
  UILobby* hub = Town();
  Msg::GetVariables::Res vars;
  auto* v = vars.add_var();
  v->set_idx(805100);
  v->set_stamp(GameTime::CurServerTime() - 86400);
  v->set_val_i64(0);
  Send("Msg.GetVariables.Res", vars);
  Sync();
  UIForm* f = hub->InvokeUIHeroHall();
  Frames(2);
  auto* hall = dynamic_cast<UIHeroHall*>(f);
  ASSERT_NE(hall, nullptr);
  auto asked = RequestsOf<Msg::GetRanks::Req>(Sync(), "Msg.GetRanks.Req");
  ASSERT_GE(asked.size(), 1u);
  EXPECT_EQ(asked[0].type(), 16392);

  Msg::GetRanks::Res top;
  top.set_type(16392);
  for (int i = 1; i <= 3; ++i) {
    auto* r = top.add_rank();
    r->set_rid(100 + i);
    r->set_cur_rank(i);
    r->set_cur_val(50 * i);
    r->mutable_role()->set_id(100 + i);
    r->mutable_role()->set_name("H" + std::to_string(i));
  }
  Send("Msg.GetRanks.Res", top);
  const auto roleAsks = RequestsOf<Msg::GetRoles::Req>(Sync(), "Msg.GetRoles.Req");
  EXPECT_EQ(roleAsks.size(), 3u);
  EXPECT_FALSE(hall->goRole4->gameObject()->activeSelf());
  EXPECT_FALSE(hall->goRole2->gameObject()->activeSelf());  // until its record arrives
  Msg::GetRoles::Res roles;
  auto* hero = roles.add_role();
  hero->set_id(102);
  hero->set_name("H2");
  Send("Msg.GetRoles.Res", roles);
  Sync();
  ASSERT_TRUE(hall->goRole2->gameObject()->activeSelf());
  EXPECT_EQ(hall->goRole2->txtHp->text(), std::to_string(100 * 10000 / 120 * 120));
  EXPECT_EQ(hall->GetRemainTimes(), 3);

  hall->goRole2->OnStartChallenge();
  Frames(2);
  UIHeroHallSelectBuff* buff = UIHeroHallSelectBuff::Instance();
  ASSERT_NE(buff, nullptr);
  buff->tgAttack2->SetValue(true);
  Frames(1);
  EXPECT_EQ(buff->CurScene(), kSlayer + 4);
  buff->OnNextStep();
  const auto enter = RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req");
  ASSERT_EQ(enter.size(), 1u);
  EXPECT_EQ(enter[0].scene_id(), kSlayer + 4);
  EXPECT_EQ(Battle_Dragon::nUstateId, 8202);

  // Place 3 with the third buff: a = 9 of six scenes, no fight.
  EXPECT_EQ(UIHeroHallSelectBuff::FightScene(3, 0), 0);
  EXPECT_EQ(UIHeroHallSelectBuff::FightScene(1, -2), kSlayer);

  // The main role in the top list is a hero itself.
  top.mutable_rank(2)->set_rid(kHero);
  Send("Msg.GetRanks.Res", top);
  Sync();
  ClearNotices();
  hall->goRole2->OnStartChallenge();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"T1338"}));
  // Places 1 to 5 are heroes; from place 6 a challenge goes on while one of the three is left.
  struct Case {
    int32_t place, used;
    const char* notice;  // empty: none
  };
  for (const Case& c : {Case{5, 0, "T1338"}, Case{6, 0, ""}, Case{6, 2, ""}, Case{6, 3, "T101"}}) {
    SCOPED_TRACE(testing::Message() << "place " << c.place << ", " << c.used << " used");
    top.mutable_rank(2)->set_cur_rank(c.place);
    Send("Msg.GetRanks.Res", top);
    Sync();
    Counter(17024, c.used);
    ClearNotices();
    hall->goRole2->OnStartChallenge();
    EXPECT_EQ(Shown(), *c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
  }
}

// The stage re-roll: while free rolls last (3 a day) their number shows; once they are used the
// gold cost (50) shows, in the can't-do colour while the bag holds less, and a roll short of it
// is refused with text 365.
TEST_F(AtlasFormsLoopbackTest, TheStageReRollIsFreeWhileRollsLastThenCostsGold) {
  UILobby* hub = Town();
  GameLang::SetText(367, "T367 {0}");
  Config::ItemBase base;
  BaseRow(base, 501001, "Gold", 5, 0, 99999999);
  for (int32_t c : {kCardA, kCardB, kCardC}) BaseRow(base, c, "Card", 1, 46, 99);
  Msg::GetConfig::Res items = Delivery({{220, &base}});
  items.mutable_data(0)->set_md5("v220 with gold");
  Send("Msg.GetConfig.Res", items);
  Sync();
  Counter(kSceneCounter + 1, kStage);
  UIDungeonAtlasDetail* detail = OpenDetail(hub);
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(detail->mlblChangeNPCInfo && detail->btnChangNPCCost);
  struct Case {
    int32_t used, gold;
    bool free, affordable;
  };
  for (const Case& c : {Case{2, 0, true, true}, Case{3, 49, false, false}, Case{3, 50, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.used << " used, " << c.gold << " gold");
    Counter(17201, c.used);
    Bag({ItemRecord(9100, 501001, 0, 0, c.gold)});
    EXPECT_EQ(detail->mlblChangeNPCInfo->gameObject()->activeSelf(), c.free);
    EXPECT_EQ(detail->btnChangNPCCost->gameObject()->activeSelf(), !c.free);
    if (c.free) {
      EXPECT_EQ(detail->mlblChangeNPCInfo->text(), "T367 1");
    } else {
      ASSERT_TRUE(detail->btnChangNPCCost->mItem);
      EXPECT_EQ(detail->btnChangNPCCost->mItem->src.stack(), 50);
      const engine::Color got = detail->btnChangNPCCost->txtNameNum->color();
      const engine::Color want = c.affordable ? engine::Color{1, 0.855f, 0, 1} : UIUtils::COLOR_CANT_DO;
      EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b);
    }
    ClearNotices();
    detail->OnClickBtnChangeNPC();
    const auto sent = RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req");
    ASSERT_EQ(sent.size(), c.affordable ? 1u : 0u);
    if (c.affordable) {
      EXPECT_EQ(sent[0].evt(), 204003);
      EXPECT_EQ(sent[0].arg_a(), 1);
    }
    EXPECT_EQ(Shown(), c.affordable ? std::vector<std::string>{} : std::vector<std::string>{"T365"});
  }
}

// The stage's boss and difficulty texts come with the scene table: mutated under a fixed seed,
// each is shown as its stage or warned about, and the form stays up.
TEST_F(AtlasFormsLoopbackTest, MutatedBossTextsAreWarnedAbout) {
  UILobby* hub = Town();
  Counter(kSceneCounter + 1, kStage);
  UIDungeonAtlasDetail* detail = OpenDetail(hub);
  ASSERT_NE(detail, nullptr);
  std::mt19937 rng(4301);
  int taken = 0;
  for (int round = 0; round < 150; ++round) {
    const int32_t stage = kStage + (round + 1) % 2;
    const std::string boss = testsupport::Mutate(round % 2 ? "60011" : "-42", rng);
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *table->mutable_item())
      if (row.idx() == stage) {
        row.set_boss(boss);
        row.set_mode(testsupport::Mutate("2", rng));
      }
    // A text that is not UTF-8 makes the whole table refused: the stage keeps its last row.
    Msg::GetConfig::Res res = Delivery({{500, table.get()}});
    res.mutable_data(0)->set_md5("scene." + std::to_string(round));
    Send("Msg.GetConfig.Res", res);
    Sync();
    const size_t seen = h.console.lines.size();
    Counter(kSceneCounter + 1, stage);  // a new stage: the form reads it again
    bool warned = false;
    for (size_t i = seen; i < h.console.lines.size(); ++i)
      warned = warned || h.console.lines[i].text.find("UnAble to parse boss ID: ") != std::string::npos;
    ASSERT_EQ(Form<UIDungeonAtlasDetail>(hub->mUIDungeonItemDetail), detail) << round;
    const Config::SceneBase::Item* held = SceneConfMgr::Instance().GetSceneConf(stage);
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(detail->mPveConf);
    EXPECT_EQ(detail->mPveConf->boss(), held->boss());
    taken += held->boss() == boss;
    const std::string& text = held->boss();
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    const bool number = !text.empty() && ec == std::errc() && end == text.data() + text.size();
    EXPECT_EQ(warned, !number) << text;
  }
  EXPECT_GT(taken, 50);
}

}  // namespace
}  // namespace clienttest
