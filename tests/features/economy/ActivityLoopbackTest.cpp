// The activity tables and forms in the running client against the test game server: the
// delivered tables read by scripts through the configuration interface, the check-in script's
// request and the answer's reward in the bag, the gift-code panel of the shipped event form
// and its answer, and the event form's stage buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../app/ClientFixture.h"
#include "../../app/RequestsOf.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/ActivityBase.pb.h"
#include "Cfg/CheckinReward.pb.h"
#include "Cfg/GachaBase.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/SceneEntrance.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/CombineItem.pb.h"
#include "Msg/GetConfig.pb.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/UseCDKey.pb.h"
#include "data/ActivityConf.h"
#include "data/CheckInConf.h"
#include "data/GachaConf.h"
#include "data/TransportConf.h"
#include "Cfg/EscortRobReward.pb.h"
#include "features/economy/UIActivationCode.h"
#include "features/economy/UIActivityEvent.h"
#include "features/economy/UIActivityPt.h"
#include "features/economy/UIActivityPveBtn.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "platform/widgets/Message.h"
#include "script/ScriptMgr.h"
#include "ui/UICloneUtils.h"

namespace clienttest {
namespace {

// The reward rows, the item's base row and the bag records share this id, so the bag count can be
// tied to the check-in reward.
constexpr int32_t kChest = 601101;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string without an error here, so a wrong path shows up only in what the caller does next.
std::string ReadSource(const std::string& rel) {
  std::ifstream f(std::string(CLIENT_SOURCE_DIR) + "/" + rel, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The tests work in rounds: Send queues a server message, Sync lets both sides catch up and hands
// back the client's requests, and RequestsOf picks out one kind. A Sync whose result is dropped
// clears earlier requests, so a later count covers the tested step alone.
class ActivityLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // Each text spells its own number, so an expected notice such as "T109" tells which text the
    // client chose. Text 108 carries a placeholder because the stage button fills in a level.
    for (int n : {100, 105, 109, 1085, 1091}) GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(108, "level {0}");
    LoginAsHero();
  }
  // The table holders are singletons and outlast a test. Without these resets, the checks that
  // expect no table before a delivery would depend on which test ran earlier.
  void TearDown() override {
    ActivityConf::Instance().mActivityBase.reset();
    CheckInConf::Instance().SetConf(nullptr);
    GachaConf::Instance().mConf.reset();
    TransportConf::Instance().mRobRewConf.reset();
    ClientTest::TearDown();
  }
  // Each pair is a table's type number and the table itself. The Sync makes the client take the
  // tables in before the test reads them, so callers can check at once.
  void Deliver(const std::vector<std::pair<int, const google::protobuf::Message*>>& tables) {
    Send("Msg.GetConfig.Res", itemtest::Delivery(tables));
    Sync();
  }
  // The shipped check-in script, as the script bundle brings it.
  void LoadCheckInScript() { ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(ReadSource("data-src/cons/Activity.lua"))); }
  // The text is put behind "return", so it must be an expression, not a statement. A failed script
  // is recorded as a test failure but does not stop the test, and the caller gets a default value.
  lua::LuaValue Eval(const std::string& expr) {
    lua::LuaValue v;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString("return " + expr, &v)) << expr;
    return v;
  }
  // The shipped event form, made as the hub's loader makes it, and shown.
  UIActivityEvent* MakeEventForm() {
    const auto dir = h.DataDir() / "Resources" / "Prefab" / "GUI" / "Forms";
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of this statement, so the template is
    // completely written before the loader below reads it.
    std::ofstream(dir / "UIEvents.json", std::ios::binary) << ReadSource("data-src/ui/Resources/Prefab/GUI/Forms/UIEvents.json");
    engine::GameObject* go = UICloneUtils::Instantiate(*eng, eng->resources().LoadTemplate("Prefab/GUI/Forms/UIEvents"));
    // A template that does not load or lacks the component gives null, which callers must check
    // before using the form.
    UIActivityEvent* form = go ? go->GetComponent<UIActivityEvent>() : nullptr;
    if (form) form->DoShowUI(nullptr);
    return form;
  }
  static UIActivationCode* CodePanel(UIActivityEvent* form) {
    return form->gameObject()->GetComponentInChildren<UIActivationCode>(true);
  }
  std::vector<std::string> NoticeTexts() {
    std::vector<std::string> out;
    for (const auto& n : Notices()) out.push_back(n.sMsg);
    return out;
  }
  // Day n gets id n, times n and n pieces of the chest, all in group 1. The piece count therefore
  // tells which row a lookup returned.
  static Config::CheckinReward CheckInTable(int days) {
    Config::CheckinReward t;
    for (int day = 1; day <= days; ++day) {
      auto* r = t.add_item();
      r->set_id(day);
      r->set_group(1);
      r->set_times(day);
      r->set_idx(kChest);
      r->set_num(day);
    }
    return t;
  }
};

TEST_F(ActivityLoopbackTest, ScriptsReadTheDeliveredTablesAsCopiesOfTheirRows) {
  // Before any delivery the script sees an incomplete table, and a lookup gives nil instead of an
  // error.
  EXPECT_FALSE(Eval("ScriptInterface.ConfigMgrInterface.GachaConf.data_complete").ToBool());
  EXPECT_TRUE(Eval("ScriptInterface.ConfigMgrInterface.GachaConf:GetGachaConfByType(2)").IsNil());
  Config::GachaBase gacha;
  for (auto [type, cost] : {std::pair{1, 100}, {2, 280}}) {
    auto* r = gacha.add_item();
    r->set_type(type);
    r->set_cost_single(cost);
  }
  Config::ActivityBase act;
  for (auto [idx, name] : {std::pair{4, "Harvest"}, {9, "Arena week"}}) {
    auto* r = act.add_item();
    r->set_idx(idx);
    r->set_name(name);
  }
  const Config::CheckinReward checkin = CheckInTable(3);
  Deliver({{205, &gacha}, {110, &act}, {120, &checkin}});
  // Activity rows are reached in two ways. GetActivityBaseByIdx takes a position counted from
  // zero, so 1 gives the second row, whose idx is 9; FindActivityBase takes the idx itself. A
  // group without rows gives an empty list, not nil.
  struct Case {
    const char* expr;
    int64_t value;
  } ints[] = {
      {"ScriptInterface.ConfigMgrInterface.GachaConf:GetGachaConfByType(2).cost_single", 280},
      {"ScriptInterface.ConfigMgrInterface.ActivityConf:GetActivityBaseCount()", 2},
      {"ScriptInterface.ConfigMgrInterface.ActivityConf:GetActivityBaseByIdx(1).idx", 9},
      {"ScriptInterface.ConfigMgrInterface.CheckInConfMgr:GetMaxDayForGroup(1)", 3},
      {"#ScriptInterface.ConfigMgrInterface.CheckInConfMgr:GetListInGroup(1)", 3},
      {"#ScriptInterface.ConfigMgrInterface.CheckInConfMgr:GetListInGroup(2)", 0},
      {"ScriptInterface.ConfigMgrInterface.CheckInConfMgr:GetConf(1, 2, 0).num", 2},
  };
  for (const Case& c : ints) EXPECT_EQ(Eval(c.expr).ToInt64(-1), c.value) << c.expr;
  EXPECT_EQ(Eval("ScriptInterface.ConfigMgrInterface.ActivityConf:FindActivityBase(4).name").ToString(), "Harvest");
  // Position 2 is just past the two activity rows, 5 is no row's idx, the third GetConf argument
  // matches no line at 1, and the last table was not delivered.
  for (const char* none : {"ScriptInterface.ConfigMgrInterface.ActivityConf:GetActivityBaseByIdx(2)",
                           "ScriptInterface.ConfigMgrInterface.ActivityConf:FindActivityBase(5)",
                           "ScriptInterface.ConfigMgrInterface.CheckInConfMgr:GetConf(1, 2, 1)",
                           "ScriptInterface.ConfigMgrInterface.HavestGoldConf:GetConf(1)"})
    EXPECT_TRUE(Eval(none).IsNil()) << none;
  // A row a script changes is its own copy.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "local r = ScriptInterface.ConfigMgrInterface.GachaConf:GetGachaConfByType(1) r.cost_single = 5"));
  // The script set its row to 5, so reading 100 from the C++ side proves that the change did not
  // reach the shared table.
  EXPECT_EQ(GachaConf::Instance().GetGachaConfByType(1)->cost_single(), 100);
  // A script may ask for a table of its own.
  Sync();
  ASSERT_TRUE(Eval("ScriptInterface.ConfigMgrInterface.SendGetConfig(206)").ToBool());
  // Exactly one request must go out, with the type the script named and no md5.
  auto asked = RequestsOf<Msg::GetConfig::Req>(Sync(), "Msg.GetConfig.Req");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].type(), 206);
  EXPECT_TRUE(asked[0].md5().empty());
}

// The check-in script claims the day after those claimed, wrapping at the group's length, and
// only a day with a line; the answer's records land in the bag, a refusal shows its text.
TEST_F(ActivityLoopbackTest, TheCheckInScriptClaimsTheNextDayAndTheAnswerFillsTheBag) {
  LoadCheckInScript();
  // A script call that returns nothing counts as a refusal, the same as false.
  auto claim = [&](int claimed) {
    lua::LuaValues ret;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptStaticCall("CheckInMgr.CheckIn", {lua::LuaValue(claimed)}, ret));
    return ret.empty() ? false : ret[0].ToBool();
  };
  Sync();
  // With no table there is no line to claim, so the script refuses and sends no request.
  EXPECT_FALSE(claim(0)) << "no table yet";
  EXPECT_TRUE(RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req").empty());

  Config::ItemBase base;
  itemtest::BaseRow(base, kChest, "Check-in Chest", 2, 0, 99);
  const Config::CheckinReward checkin = CheckInTable(3);
  Deliver({{220, &base}, {120, &checkin}});
  // With three days in the group the claimed day is claimed % 3 + 1: 0 gives 1, 2 gives 3, 3 wraps
  // to 1, and 7 gives 7 % 3 + 1 = 2.
  struct Case {
    int claimed, day;
  } cases[] = {{0, 1}, {2, 3}, {3, 1}, {7, 2}};
  for (const Case& c : cases) {
    ASSERT_TRUE(claim(c.claimed)) << c.claimed;
    auto sent = RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req");
    ASSERT_EQ(sent.size(), 1u) << c.claimed;
    Msg::SetEvent::Req want;
    want.set_evt(201670);
    want.set_arg_a(c.day);
    // Comparing whole messages also catches any extra field the script might set.
    EXPECT_EQ(sent[0].SerializeAsString(), want.SerializeAsString()) << c.claimed;
  }

  Msg::CombineItem::Res res;
  *res.add_item() = itemtest::ItemRecord(7001, kChest, 0, 0, 2);
  Send("Msg.CheckIn.Res", res);
  Sync();
  EXPECT_EQ(ItemPackage::Cur()->GetItemNum(kChest), 2);

  // The refusal deliberately carries a record with 9 pieces. The count has to stay at 2, so the
  // code must be looked at before the records are applied.
  Msg::CombineItem::Res refused;
  refused.set_code(10205001);
  *refused.add_item() = itemtest::ItemRecord(7001, kChest, 0, 0, 9);
  ClearNotices();
  Send("Msg.CheckIn.Res", refused);
  Sync();
  EXPECT_EQ(ItemPackage::Cur()->GetItemNum(kChest), 2) << "a refused claim brings nothing";
  EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"T1091:10205001"});
}

// The gift-code panel sends the code exactly as typed and nothing else; an empty code is
// refused on the spot; the answer shows only a refusal, with the gift-code context.
TEST_F(ActivityLoopbackTest, TheGiftCodePanelSendsTheTypedCodeAndTheAnswerShowsARefusal) {
  UIActivityEvent* form = MakeEventForm();
  ASSERT_NE(form, nullptr);
  UIActivationCode* panel = CodePanel(form);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->inpCode && panel->btGetGift);
  Sync();
  // The spaces around a code must survive, since nothing is trimmed, and a code outside ASCII must
  // pass unchanged. Only the empty one stays local and shows text 100.
  struct Case {
    std::string typed;
    bool sent;
  } cases[] = {{"WELCOME-2026", true}, {"  spaced code ", true}, {"", false}, {"礼包码", true}};
  for (const Case& c : cases) {
    ClearNotices();
    // Cleared before each click, so the overlay check at the end of the round speaks for this code
    // alone.
    ResetWait();
    panel->inpCode->SetValue(c.typed);
    widgets::Click(panel->btGetGift->gameObject());  // the template's binding
    auto sent = RequestsOf<Msg::UseCDKey::Req>(Sync(), "Msg.UseCDKey.Req");
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.typed;
    if (c.sent) {
      Msg::UseCDKey::Req want;
      want.set_cdkey(c.typed);
      EXPECT_EQ(sent[0].SerializeAsString(), want.SerializeAsString()) << c.typed;
      EXPECT_TRUE(NoticeTexts().empty());
    } else {
      EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"T100"});
    }
    EXPECT_FALSE(WaitShown()) << "no wait overlay for a gift code";
  }

  // Code 0 shows nothing at all; a refusal shows text 1085 followed by the code.
  struct Answer {
    int32_t code;
    std::vector<std::string> notices;
  } answers[] = {{0, {}}, {10310005, {"T1085:10310005"}}};
  for (const Answer& a : answers) {
    ClearNotices();
    Msg::UseCDKey::Res res;
    res.set_code(a.code);
    Send("Msg.UseCDKey.Res", res);
    Sync();
    EXPECT_EQ(NoticeTexts(), a.notices) << a.code;
  }
  // The form's activity-point panel listens to the bag only while it is enabled.
  UIActivityPt* points = form->gameObject()->GetComponentInChildren<UIActivityPt>(true);
  ASSERT_NE(points, nullptr);
  EXPECT_TRUE(points->IsListening());
  EXPECT_FALSE(UIActivityPt::NeedAttention());
  // Switching the object off and on again must drop and restore the listening, so a hidden panel
  // does not stay registered with the bag.
  points->gameObject()->SetActive(false);
  EXPECT_FALSE(points->IsListening());
  points->gameObject()->SetActive(true);
  EXPECT_TRUE(points->IsListening());

  // Its close only deactivates the panel.
  widgets::SendMessage(panel->gameObject(), "OnClose");
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(form->gameObject()->activeSelf());

  // Without its input field the button does nothing.
  panel->gameObject()->SetActive(true);
  // An empty field gives notice T100, but a missing one gives neither a notice nor a request.
  panel->inpCode = nullptr;
  ClearNotices();
  widgets::Click(panel->btGetGift->gameObject());
  EXPECT_TRUE(RequestsOf<Msg::UseCDKey::Req>(Sync(), "Msg.UseCDKey.Req").empty());
  EXPECT_TRUE(NoticeTexts().empty());
}

// The gold kind lists one button per entrance row of the gold event, rebuilt at each opening;
// a stage above the role's level is refused, another asks to enter it behind the wait overlay.
TEST_F(ActivityLoopbackTest, TheEventFormBuildsOneStageButtonPerEntranceAndStartsAStage) {
  auto entrances = std::make_shared<Config::SceneEntrance>();
  // Three rows belong to event 3100 and one to 3200. The odd one sits between the others, so the
  // gold list has to filter by event and keep table order.
  for (auto [ev, scene] : {std::pair{3100, 701}, {3200, 801}, {3100, 702}, {3100, 703}}) {
    auto* r = entrances->add_item();
    r->set_event(ev);
    r->set_scene(scene);
  }
  SceneConfMgr::Instance().mSceneEntrance = entrances;
  // The new table starts as a copy of the current one, so existing scenes stay known while the
  // stage rows are added, and holders of the old table see no change.
  auto scenes = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
  // Against the role's level 10: below it, above it, and exactly on it (703 may start).
  for (auto [idx, lvl] : {std::pair{701, 1}, {702, 30}, {703, 10}, {801, 1}}) {
    auto* r = scenes->add_item();
    r->set_idx(idx);
    r->set_name("Stage " + std::to_string(idx));
    r->set_rolelv_limit(lvl);
    // The number comes from the scene id, so the reward text names its row: 702 must show "7020".
    r->set_num_a(idx * 10);
  }
  SceneConfMgr::Instance().mSceneBaseConf = scenes;
  // Set before the form is opened, because the buttons are marked as limited against this level
  // when they are built.
  me()->mRoleInfo.set_lvl(10);

  // The two values sit on either side of the change: the tip shows at 5 and is gone at 6.
  struct Vip {
    int32_t vip;
    bool tip;
  } vips[] = {{5, true}, {6, false}};
  UIActivityEvent* form = MakeEventForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->plSelType->activeSelf());
  EXPECT_FALSE(form->plSelDifficultyGold->activeSelf());
  std::vector<engine::GameObject*> first;
  for (const Vip& v : vips) {
    me()->mRoleInfo.set_vip(v.vip);
    widgets::SendMessage(form->gameObject(), "OnBattleGold");
    EXPECT_FALSE(form->plSelType->activeSelf());
    EXPECT_TRUE(form->plSelDifficultyGold->activeSelf());
    EXPECT_FALSE(form->plSelDifficultyYB->activeSelf());
    ASSERT_EQ(form->lstGoldPve.size(), 3u);
    std::vector<std::string> names;
    for (auto& b : form->lstGoldPve) names.push_back(b->gameObject()->name() + ":" + b->txtName->text());
    // The number in the object name counts buttons, not table rows: scene 801 leaves no gap
    // between pve00 and pve01.
    EXPECT_EQ(names, (std::vector<std::string>{"pve00:Stage 701", "pve01:Stage 702", "pve02:Stage 703"}));
    EXPECT_EQ(form->txtGoldVipTip->activeSelf(), v.tip) << v.vip;
    // The prototype button must stay hidden, otherwise it would appear beside the three built
    // ones.
    EXPECT_FALSE(form->pfBtnGoldPve->activeSelf());
    // The first opening only remembers its buttons; the second is compared against them.
    if (first.empty()) {
      for (auto& b : form->lstGoldPve) first.push_back(b->gameObject());
    } else {
      Frames(1);
      // The old pointers are compared but not dereferenced, as the objects behind them may no
      // longer exist after the reopening.
      for (engine::GameObject* old : first)
        for (auto& b : form->lstGoldPve) EXPECT_NE(b->gameObject(), old) << "rebuilt, not kept";
    }
  }
  // Position 1 is stage 702, which needs level 30 against the role's 10. Stage 703 needs exactly
  // 10 and is not limited, so only a higher requirement blocks.
  UIActivityPveBtn* high = form->lstGoldPve[1].Get();
  EXPECT_TRUE(high->bLimitLevel);
  EXPECT_TRUE(high->goLimit->activeSelf());
  EXPECT_EQ(high->txtLimit->text(), "level 30");
  EXPECT_EQ(high->txtReward->text(), "7020");
  EXPECT_FALSE(form->lstGoldPve[0]->bLimitLevel);
  EXPECT_FALSE(form->lstGoldPve[2]->bLimitLevel);

  // Requests, notices and the overlay are cleared here, so what follows comes from the clicks.
  Sync();
  ClearNotices();
  ResetWait();
  // A limited stage answers with a notice and must not send anything to the server.
  widgets::Click(high->gameObject());
  EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"T109"});
  EXPECT_TRUE(RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req").empty());
  widgets::Click(form->lstGoldPve[2]->gameObject());
  EXPECT_TRUE(WaitShown());
  EXPECT_EQ(WaitText(), "T105");
  auto change = RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req");
  ASSERT_EQ(change.size(), 1u);
  EXPECT_EQ(change[0].scene_id(), 703);

  // The button's row outlives a redelivery of the scene table.
  SceneConfMgr::Instance().mSceneBaseConf = std::make_shared<Config::SceneBase>();
  // The table was just replaced by an empty one. The button must keep its row alive itself, since
  // the singleton no longer refers to it.
  EXPECT_EQ(form->lstGoldPve[0]->mPveConf->name(), "Stage 701");
  widgets::SendMessage(form->gameObject(), "OnBackToType");
  EXPECT_TRUE(form->plSelType->activeSelf());
  EXPECT_FALSE(form->plSelDifficultyGold->activeSelf());
  widgets::SendMessage(form->gameObject(), "OnBattleYB");
  // The single row of event 3200 gives this list its one button.
  EXPECT_EQ(form->lstYBPve.size(), 1u);
  EXPECT_TRUE(form->plSelDifficultyYB->activeSelf());
}

// A delivered robbery table gives the share of a level difference; a robbery takes of each
// reward item the share of the award, floored twice.
TEST_F(ActivityLoopbackTest, TheDeliveredRobberyTableGivesTheShareOfAReward) {
  Config::EscortRobReward t;
  // The ratios are parts of 10000, so 3000 means 30 percent.
  for (auto [level, ratio] : {std::pair{-10, 5000}, {0, 3000}, {10, 1000}}) {
    auto* r = t.add_item();
    r->set_level(level);
    r->set_ratio(ratio);
  }
  Deliver({{912, &t}});
  const TransportConf& tc = TransportConf::Instance();
  // A delta of -3 or -20 takes the 3000 share: 5 pieces give 1.5, floored to 1, 3 give 0.9, so
  // none, and 10 give 3. Deltas 5 and 30 take 1000: with award 20000, 7 pieces become 14 and 1.4
  // floors to 1; with award 5000, 40 become 20 and 2 are taken. Award 0 counts as the full amount,
  // not as nothing.
  struct Case {
    int32_t delta, award, n;
    int64_t count;
  } cases[] = {{-3, 0, 5, 1}, {-3, 0, 3, 0}, {5, 20000, 7, 1}, {30, 5000, 40, 2}, {-20, 0, 10, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(TransportConf::RobbedCount(tc.GetValueByDeltaLvl(0, c.delta), c.award, c.n), c.count) << c.delta << " " << c.n;
}

}  // namespace
}  // namespace clienttest
