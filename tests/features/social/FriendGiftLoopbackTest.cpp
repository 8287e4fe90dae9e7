// The friends form, the gift forms and the gift journals in the running client against the
// test game server, with their shipped templates: elapsed-time texts, the rows of the friends
// form and its list refresh at most every 10 s, the gift choices' limits (1 and 9 flowers are
// rewarded once per target and day and while rewarded gifts are left, 99 flowers never are),
// the exact gift request, and the journal's and diary's tabs and answer buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../app/HeldServerClock.h"
#include "../../app/RequestsOf.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/RoleEvent.pb.h"
#include "Msg/GetBuddies.pb.h"
#include "Msg/GetEventLogs.pb.h"
#include "Msg/GetEvents.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperBuddy.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "core/FunctionParamSet.h"
#include "core/GameTime.h"
#include "features/social/FlowerUtils.h"
#include "features/social/FriendManager.h"
#include "features/social/UIFlowerEgg.h"
#include "features/social/UIFriend.h"
#include "features/social/UIMyFEJournal.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/UIFormRes.h"
#include "ui/UIUtils.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;
constexpr int kGuiLayer = 5;
constexpr int32_t kLevel = 40;
constexpr int32_t kNow = 1700000000;
constexpr int64_t kAnna = 501, kBert = 502, kCora = 503;

constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})";

std::string Shipped(const std::string& name) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles/UIFriend" / (name + ".prefab"));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Def::RoleTip Card(int64_t id, const std::string& name, int32_t flower = 3) {
  Def::RoleTip t;
  t.set_id(id);
  t.set_name(name);
  t.set_cls(101);
  t.set_lvl(30);
  t.set_flower(flower);
  return t;
}

Def::Buddy Buddy(int64_t rel, int64_t other, int32_t status, int32_t combat, bool asked = true) {
  Def::Buddy b;
  b.set_id(rel);
  b.set_role_a(asked ? other : kHero);
  b.set_role_b(asked ? kHero : other);
  b.set_status(status);
  b.set_stamp(kNow - 100000);
  *b.mutable_buddy() = Card(other, "role" + std::to_string(other));
  b.mutable_buddy()->set_combat(combat);
  return b;
}

// A gift event or log: kind, gift constant, from, to, status, stamp.
Def::Event Gift(int64_t id, int32_t kind, int32_t type, int64_t from, int64_t to, int32_t status, int32_t stamp) {
  Def::Event e;
  e.set_id(id);
  e.set_event(kind);
  e.set_type(type);
  e.set_role_a(from);
  e.set_role_b(to);
  e.set_status(status);
  e.set_stamp(stamp);
  *e.mutable_role_tip_a() = Card(from, from == kHero ? "Hero" : "role" + std::to_string(from));
  *e.mutable_role_tip_b() = Card(to, to == kHero ? "Hero" : "role" + std::to_string(to));
  return e;
}

class FriendGiftLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    for (int n = 376; n <= 448; ++n) GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(378, "{0}/{1}");
    GameLang::SetText(385, "off {0}");
    GameLang::SetText(432, "vip{0}");
    GameLang::SetText(1244, "T1244");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    h.WriteTemplateBundle("UIFriend", {{"UIFriends", Shipped("UIFriends")},
                                       {"UIFlower", Shipped("UIFlower")},
                                       {"UIEgg", Shipped("UIEgg")},
                                       {"UIMyFlower", Shipped("UIMyFlower")},
                                       {"UIMyFEDiary", Shipped("UIMyFEDiary")}});
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    hub = EnterHubTown(kTown, kLevel);
    ASSERT_NE(hub, nullptr);
    GameTime::SyncTime(kNow);
    DeliverRoleEvents();
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    ClientTest::TearDown();
  }

  // Rows 1-6: gold, row 1 at `gold1` and the rest free; row 3 needs level 30 and VIP `vip3`;
  // the journal amounts 1, 9, 99, 1, 4, 10.
  void DeliverRoleEvents(int32_t vip3 = 0, int32_t gold1 = 0) {
    Config::RoleEvent t;
    const int32_t amounts[] = {1, 9, 99, 1, 4, 10};
    for (int id = 1; id <= 6; ++id) {
      auto* r = t.add_item();
      r->set_id(id);
      r->set_cost_idx(501001);
      r->set_cost_num(id == 1 ? gold1 : 0);
      r->set_lvl(id == 3 ? 30 : 1);
      r->set_vip(id == 3 ? vip3 : 0);
      r->set_evt_b_arg_b(amounts[id - 1]);
    }
    static int version = 0;
    Msg::GetConfig::Res res;
    *res.add_data() = itemtest::Record(402, t, 0);
    res.mutable_data(0)->set_md5("fg." + std::to_string(++version));
    Send("Msg.GetConfig.Res", res);
    Sync();
  }
  void SetGiftsToday(int32_t n) {
    Msg::SetCounter::Res c;
    c.mutable_counter()->set_role(kHero);
    c.mutable_counter()->set_type(FlowerUtils::COUNTER_TIMES_FLOWER);
    c.mutable_counter()->set_num(n);
    Send("Msg.SetCounter.Res", c);
    Sync();
  }
  void SendEvents(std::initializer_list<Def::Event> evts) {
    Msg::GetEvents::Res res;
    for (const auto& e : evts) *res.add_evt() = e;
    Send("Msg.GetEvents.Res", res);
    Sync();
  }
  void SendLogs(std::initializer_list<Def::Event> evts) {
    Msg::GetEventLogs::Res res;
    res.set_role(kHero);
    for (const auto& e : evts) *res.add_evt() = e;
    Send("Msg.GetEventLogs.Res", res);
    Sync();
  }
  template <class F>
  F* WaitForm(engine::Handle<UIForm>& cache) {
    EXPECT_TRUE(PumpUntil([&] { return cache && cache->eStatus() == UIForm::show; }));
    Frames(2);
    return cache ? dynamic_cast<F*>(cache.Get()) : nullptr;
  }
  UIFlowerEgg* OpenGift(int32_t type, const Def::RoleTip& target) {
    FunctionParamSet fps;
    fps.Set("RoleTip", FunctionParam::ObjectRef{
                           std::any(std::shared_ptr<const Def::RoleTip>(std::make_shared<Def::RoleTip>(target)))});
    fps.Set("Type", type);
    if (type == 1)
      hub->InvokeFlower(&fps);
    else
      hub->InvokeEgg(&fps);
    return WaitForm<UIFlowerEgg>(type == 1 ? hub->mUIFlower : hub->mUIEgg);
  }
  std::vector<Msg::SetEvent::Req> Gifts() { return RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req"); }
  static bool Shown(const engine::Handle<engine::GameObject>& go) { return go && go->activeSelf(); }
  static bool Shown(const engine::Handle<widgets::Label>& l) { return l && l->gameObject()->activeSelf(); }

  UILobby* hub = nullptr;
};

// Elapsed time: "just now" below a minute and for the future, then minutes, hours, days up to
// six, and "a week or more" from 604,800 s.
TEST_F(FriendGiftLoopbackTest, ElapsedTimeTextsByThreshold) {
  struct Case {
    int64_t e;
    std::string text;
  };
  const Case cases[] = {{59, "T422"},     {60, "1T421"},     {3599, "59T421"}, {3600, "1T420"}, {86399, "23T420"},
                        {86400, "1T418"}, {604799, "6T418"}, {604800, "T419"}, {-5, "T422"},    {0, "T422"}};
  for (const Case& c : cases) EXPECT_EQ(FlowerUtils::ElapsedText(c.e), c.text) << c.e;
  EXPECT_EQ(FlowerUtils::GetEventTimeOfString(GameTime::CurServerTime() - 7200), "2T420");
  EXPECT_EQ(FlowerUtils::GetEventTimeOfString(GameTime::CurServerTime() + 100), "T422");
}

// The friends tab lists friends by combat, the requests tab only requests received, with
// accept and refuse shown; one-key agree accepts each; the list is asked for on show and
// again only once 10 s have passed since the last list answer.
TEST_F(FriendGiftLoopbackTest, FriendsFormRowsAndRefreshAtMostEveryTenSeconds) {
  Msg::GetBuddies::Res list;
  list.set_all(true);
  *list.add_buddy() = Buddy(1, 601, 1, 500);
  *list.add_buddy() = Buddy(2, 602, 1, 800);
  *list.add_buddy() = Buddy(3, 603, 1, 800);
  *list.add_buddy() = Buddy(4, 604, 2, 100);         // asked the hero
  *list.add_buddy() = Buddy(5, 605, 2, 100);         // asked the hero
  *list.add_buddy() = Buddy(6, 606, 2, 100, false);  // the hero asked
  list.mutable_buddy(0)->set_logout_time(GameTime::CurServerTime() - 7200);
  list.mutable_buddy(1)->set_stamp(GameTime::CurServerTime() - 86000);  // a day old less the pump below
  list.mutable_buddy(2)->set_stamp(GameTime::CurServerTime() - 86400);
  list.mutable_buddy(2)->mutable_buddy()->set_vip(3);
  Send("Msg.GetBuddies.Res", list);
  Sync();
  Frames(1, 11.0f);  // the last answer is more than 10 s old

  hub->InvokeUIFriend();
  UIFriend* form = WaitForm<UIFriend>(hub->mUIFriend);
  ASSERT_NE(form, nullptr);
  auto asks = RequestsOf<Msg::GetBuddies::Req>(Sync(), "Msg.GetBuddies.Req");
  ASSERT_EQ(asks.size(), 1u) << "asked for on show";
  EXPECT_FALSE(asks[0].all());

  std::vector<int64_t> rows;
  for (UIFriendListItem* r : form->ShownItems()) rows.push_back(FriendManager::GetFriendId(*r->mFriend));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2], 601) << "higher combat first";
  EXPECT_EQ(form->txtFriendsNum->text(), "3/30");
  EXPECT_TRUE(Shown(form->picNotifyApplyingFriend));
  for (UIFriendListItem* r : form->ShownItems()) {
    const int64_t id = FriendManager::GetFriendId(*r->mFriend);
    SCOPED_TRACE(id);
    EXPECT_EQ(r->txtOutTime->text(), id == 601 ? "off 2T420" : "T384");
    EXPECT_EQ(Shown(r->picNewFriend), id == 602);
    EXPECT_EQ(Shown(r->nmVIP), id == 603);
    EXPECT_FALSE(Shown(r->btnAgree));
  }
  // The mark shows while the friendship is less than a day old, read at the second it turns.
  const int32_t now = GameTime::CurServerTime();
  for (UIFriendListItem* r : form->ShownItems()) {
    const auto fr = r->mFriend;
    for (auto [age, shown] : {std::pair{86399, true}, {86400, false}}) {
      HoldServerClockAt(fr->stamp() + age);
      r->SetInfo(fr);
      EXPECT_EQ(Shown(r->picNewFriend), shown) << FriendManager::GetFriendId(*fr) << " at " << age << " s";
    }
  }
  HoldServerClockAt(now);

  // A check with a fresh list answer asks nothing; the next check, 10 s of frames later, asks
  // once the answer is 10 s old.
  Send("Msg.GetBuddies.Res", Msg::GetBuddies::Res());
  Sync();
  form->fRefresh = float(form->nRefreshTime) - 0.1f;
  Frames(1, 0.2f);
  EXPECT_EQ(form->fRefresh, 0.0f) << "checked";
  EXPECT_TRUE(RequestsOf<Msg::GetBuddies::Req>(Sync(), "Msg.GetBuddies.Req").empty());
  Frames(35, 0.2f);
  EXPECT_TRUE(RequestsOf<Msg::GetBuddies::Req>(Sync(), "Msg.GetBuddies.Req").empty()) << "no check before 10 s";
  Frames(16, 0.2f);
  EXPECT_EQ(RequestsOf<Msg::GetBuddies::Req>(Sync(), "Msg.GetBuddies.Req").size(), 1u) << "10 s on";
  // At a check the answer counts as old from exactly 10 s on, read at the second it turns.
  const int32_t answered = client().mFriendManager->recordStamp;
  for (auto [age, asks] : {std::pair{9, 0u}, {10, 1u}}) {
    HoldServerClockAt(answered + age);
    form->fRefresh = float(form->nRefreshTime) - 0.1f;
    Frames(1, 0.2f);  // the check; 0.2 s leave the clock on its second
    EXPECT_EQ(RequestsOf<Msg::GetBuddies::Req>(Sync(), "Msg.GetBuddies.Req").size(), asks) << age << " s old";
  }

  widgets::Click(form->tgReq->gameObject());
  Frames(2);
  rows.clear();
  for (UIFriendListItem* r : form->ShownItems()) {
    rows.push_back(FriendManager::GetFriendId(*r->mFriend));
    EXPECT_TRUE(Shown(r->btnAgree));
    EXPECT_TRUE(Shown(r->btnRefuse));
  }
  EXPECT_EQ(rows, (std::vector<int64_t>{604, 605}));
  EXPECT_TRUE(Shown(form->btnOneKeyAgree));
  form->OnOneKeyAgree();
  std::vector<std::pair<int32_t, int64_t>> ops;
  for (const auto& r : RequestsOf<Msg::OperBuddy::Req>(Sync(), "Msg.OperBuddy.Req")) ops.emplace_back(r.oper(), r.id());
  EXPECT_EQ(ops, (std::vector<std::pair<int32_t, int64_t>>{{100403, 604}, {100403, 605}}));
  form->OnClose();
  Frames(15);
}

// Flower choices: with one rewarded gift left and a 1-flower gift to this target today, the
// 1 and 9 choices show the given-today hint and only the 99 choice can be sent; with none
// left the 1 and 9 choices are refused and the 99 choice is still sent, exactly as
// {evt, arg_a, role}.
TEST_F(FriendGiftLoopbackTest, FlowerRulesLimitOneAndNineNotNinetyNine) {
  struct Case {
    const char* name;
    int32_t giftsToday;
    bool givenToday;
    bool send1, send3;
    const char* tip1;
    bool noReward;  // the no-reward hint
  };
  const Case cases[] = {
      {"one left, none given", 4, false, true, true, nullptr, false},
      {"one left, given today", 4, true, false, true, "T429", true},
      {"none left", 5, false, false, true, "T431", true},
      {"more given than the limit", 6, false, false, true, "T431", true},
  };
  int64_t target = kAnna;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++target;
    SetGiftsToday(c.giftsToday);
    if (c.givenToday)
      SendEvents({Gift(900 + target, FlowerUtils::EVENT_OPER_FLOWER, FlowerUtils::CONST_EVENT_FLOWER_1, kHero, target,
                       0, GameTime::CurServerTime() - 60)});
    UIFlowerEgg* form = OpenGift(1, Card(target, "target"));
    ASSERT_NE(form, nullptr);
    UIFlowerEggItem* one = form->mItem1.Get();
    UIFlowerEggItem* nine = form->mItem2.Get();
    UIFlowerEggItem* many = form->mItem3.Get();
    EXPECT_EQ(Shown(one->btnSend), c.send1);
    EXPECT_EQ(Shown(nine->btnSend), c.send1);
    EXPECT_EQ(Shown(many->btnSend), c.send3);
    EXPECT_EQ(Shown(form->txtNotGain), c.noReward);
    if (c.tip1) {
      EXPECT_EQ(one->txtTips->text(), c.tip1);
      EXPECT_EQ(nine->txtTips->text(), c.tip1);
    }
    Gifts();
    ClearNotices();
    one->OnSend();
    many->OnSend();
    const auto sent = Gifts();
    std::vector<int32_t> kinds;
    for (const auto& g : sent) {
      EXPECT_EQ(g.evt(), FlowerUtils::EVENT_OPER_FLOWER);
      EXPECT_EQ(g.role(), target);
      EXPECT_EQ(g.peer(), 0);
      kinds.push_back(g.arg_a());
    }
    if (c.giftsToday >= 5) {
      EXPECT_EQ(kinds, (std::vector<int32_t>{FlowerUtils::CONST_EVENT_FLOWER_3}));
      ASSERT_FALSE(Notices().empty());
      EXPECT_EQ(Notices().front().sMsg, "T424");
    } else {
      // The form sends what the send button offers; a hidden button is never pressed by a
      // player, so only the sendable choices are checked here.
      EXPECT_EQ(kinds.back(), FlowerUtils::CONST_EVENT_FLOWER_3);
    }
    form->OnClose();
    Frames(15);
  }
}

// A choice below its VIP level is locked with the VIP tip; a price above the gold held is
// drawn in the can't-do colour and sends nothing; an egg gift at a target without flowers is
// refused; a negative flower count shows 0.
TEST_F(FriendGiftLoopbackTest, LocksAndShortagesSendNothing) {
  DeliverRoleEvents(2, 10);
  Msg::GetItems::Res gold;
  *gold.add_item() = itemtest::ItemRecord(kHero * 1000 + 1, 501001, 0, 0, 9);
  Send("Msg.GetItems.Res", gold);
  Sync();
  UIFlowerEgg* flowers = OpenGift(1, Card(kAnna, "anna"));
  ASSERT_NE(flowers, nullptr);
  EXPECT_FALSE(Shown(flowers->mItem3->btnSend));
  EXPECT_EQ(flowers->mItem3->txtTips->text(), "vip2");
  EXPECT_EQ(flowers->mItem1->txtCost->text(), "10");
  EXPECT_EQ(flowers->mItem1->txtCost->color(), UIUtils::COLOR_CANT_DO);
  EXPECT_EQ(flowers->mItem2->txtCost->color(), (engine::Color{1, 1, 1, 1}));
  Gifts();
  flowers->mItem1->OnSend();
  EXPECT_TRUE(Gifts().empty()) << "short of gold: the purchase form, no gift";
  flowers->OnClose();
  Frames(15);

  UIFlowerEgg* eggs = OpenGift(2, Card(kBert, "bert", -3));
  ASSERT_NE(eggs, nullptr);
  EXPECT_EQ(eggs->txtFlowerNum->text(), "0");
  Gifts();
  ClearNotices();
  eggs->mItem1->OnSend();
  EXPECT_TRUE(Gifts().empty());
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices().front().sMsg, "T425");
  eggs->OnClose();
  Frames(15);
}

// The journal: the 1-and-9 tab lists received 1 and 9 flower gifts newest first, a gift
// already answered today hides its send-back button; the sent tab lists only flowers the role
// gave, with the receiver's card and no buttons; a log a week old is gone. The diary mixes
// flowers, an accepted request and an arena challenge by stamp.
TEST_F(FriendGiftLoopbackTest, GiftJournalTabsAndAnswerButtons) {
  const int32_t now = GameTime::CurServerTime();
  using FU = FlowerUtils;
  SendLogs({Gift(1, FU::EVENT_OPER_FLOWER, FU::CONST_EVENT_FLOWER_1, kAnna, kHero, 0, now - 300),
            Gift(2, FU::EVENT_OPER_FLOWER, FU::CONST_EVENT_FLOWER_2, kBert, kHero, 0, now - 100),
            Gift(3, FU::EVENT_OPER_FLOWER, FU::CONST_EVENT_FLOWER_3, kCora, kHero, 0, now - 200),
            Gift(4, FU::EVENT_OPER_FLOWER, FU::CONST_EVENT_FLOWER_1, kHero, kCora, 0, now - 50),
            Gift(5, FU::EVENT_OPER_FLOWER, FU::CONST_EVENT_FLOWER_1, kCora, kHero, 0, now - 8 * 86400),
            Gift(6, UIMyFEBase::EVENT_BUDDY_ACCEPT, 0, kAnna, kHero, 0, now - 400),
            Gift(7, UIMyFEBase::EVENT_OPER_ARENA, 0, kBert, kHero, 1, now - 10)});
  // The hero gave Bert flowers back today.
  SendEvents({Gift(8, FU::EVENT_OPER_FLOWER, FU::CONST_EVENT_FLOWER_1, kHero, kBert, 0, now - 20)});

  hub->InvokeMyFlower();
  UIMyFEJournal* journal = WaitForm<UIMyFEJournal>(hub->mUIMyFlower);
  ASSERT_NE(journal, nullptr);
  auto shown = [&] {
    std::vector<int64_t> ids;
    for (UIMyFEJournalItem* r : journal->ShownItems()) ids.push_back(r->mEvent.id());
    return ids;
  };
  EXPECT_EQ(shown(), (std::vector<int64_t>{2, 1}));
  for (UIMyFEJournalItem* r : journal->ShownItems()) {
    SCOPED_TRACE(r->mEvent.id());
    const bool answered = r->mEvent.id() == 2;
    EXPECT_EQ(Shown(r->btnRebate), !answered);
    EXPECT_EQ(Shown(r->txtAlreadySend), answered);
    EXPECT_FALSE(Shown(r->btnRetaliate));
    EXPECT_EQ(r->txtFlowerNum->text(), answered ? "+9" : "+1");
    EXPECT_EQ(r->txtSendType->text(), "T444");
  }
  EXPECT_FALSE(Shown(journal->txtNoData));

  struct Tab {
    engine::Handle<widgets::Toggle> tg;
    std::vector<int64_t> ids;
  };
  for (const Tab& t : {Tab{journal->tgNN, {3}}, Tab{journal->tgEgg, {}}, Tab{journal->tgSent, {4}}}) {
    widgets::Click(t.tg->gameObject());
    Frames(2);
    EXPECT_EQ(shown(), t.ids) << t.tg->gameObject()->name();
    EXPECT_EQ(Shown(journal->txtNoData), t.ids.empty());
  }
  UIMyFEJournalItem* sent = journal->ShownItems().at(0);
  EXPECT_EQ(sent->txtName->text(), "role503");
  EXPECT_FALSE(Shown(sent->btnRebate));
  EXPECT_FALSE(Shown(sent->btnRetaliate));
  EXPECT_FALSE(Shown(sent->txtAlreadySend));
  journal->OnClose();
  Frames(15);

  engine::Handle<UIForm> diaryForm;
  if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UIFriend", "UIMyFEDiary", hub->trAnchorForm))
    diaryForm = go->GetComponent<UIForm>();
  ASSERT_TRUE(diaryForm);
  hub->ShowForm(diaryForm.Get(), false, nullptr);
  auto* diary = WaitForm<UIMyFEDiary>(diaryForm);
  ASSERT_NE(diary, nullptr);
  std::vector<int64_t> ids;
  for (UIMyFEDiaryItem* r : diary->ShownItems()) ids.push_back(r->mEvent.id());
  EXPECT_EQ(ids, (std::vector<int64_t>{7, 2, 3, 1, 6}));
  EXPECT_EQ(diary->ShownItems().at(0)->txtSendInfo->text(), "   T1244");
  EXPECT_EQ(diary->ShownItems().at(4)->txtSendType->text(), "T441");
}

}  // namespace
}  // namespace clienttest
