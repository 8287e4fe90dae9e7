// The abyss and crusade forms in the running client against the test game server, with their
// shipped templates: the abyss entry by event (group code and reward multiple), the reselected
// chapter, the ticket purchase question and the shop purchase whose answer the entry waits for;
// the crusade's box mail at showing, the sweep mail's report rows and its claim, and the hit
// point bar.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../app/RequestsOf.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterInc.pb.h"
#include "Cfg/CounterVIP.pb.h"
#include "Cfg/ItemMall.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneChapter.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/OperMail.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "actor/SceneConfUtils.h"
#include "battle/AbyssMgr.h"
#include "core/FunctionParamSet.h"
#include "data/CounterConf.h"
#include "data/ServerConfigMgr.h"
#include "features/pve/UIBattleAutoProcess.h"
#include "features/social/UIFriendInvite.h"
#include "features/stages/UICrusade.h"
#include "features/stages/UISelectBattleAbyss.h"
#include "item/ItemProMgr.h"
#include "item/UIItemButton.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;
constexpr int kGuiLayer = 5;
constexpr int32_t kAbyssBase = 1200;    // scene of serial s, difficulty d: 1200 + 10 s + d
constexpr int32_t kCrusadeStage = 1701;  // three crusade stages 1701..1703
constexpr int32_t kBoughtItem = 203500;

constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})";

constexpr const char* kReport = R"({"name": "UIBattleAutoProc", "layer": 5, "components": [
    {"type": "UIBattleAutoProcess", "fields": {"uilstNode": {"ref": "Rows"}, "btnCloseRT": {"ref": "Close"}}}],
  "children": [{"name": "Rows", "components": [{"type": "UIList"}],
      "children": [{"name": "Row", "components": [{"type": "UIBattleAutoReportNode"}]}]},
    {"name": "Close", "components": [{"type": "widgets.Button"}]}]})";

std::string Shipped(const std::string& name) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles" / name / (name + ".prefab"));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AbyssCrusadeLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    for (int n : {249, 251, 253, 255, 258, 261, 262, 263, 288, 1126, 1127, 1233, 10103, 10104, 10113, 10114, 697})
      GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(260, "T260 {0}");
    GameLang::SetText(1127, "T1127 {0}");
    GameLang::SetText(254, "T254 {0}");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    for (const char* t : {"UIAbyssPVE", "UICrusade"}) h.WriteTemplateBundle(t, {{t, Shipped(t)}});
    h.WriteTemplateBundle("UIBattleAutoProc", {{"UIBattleAutoProc", kReport}});

    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto scene = [&](int32_t idx, int32_t type, int32_t cate, int32_t sn, int32_t lvl) {
      auto* row = table->add_item();
      row->set_idx(idx);
      row->set_type(type);
      row->set_cate(cate);
      row->set_sn(sn);
      row->set_rolelv_limit(lvl);
      row->set_name("stage" + std::to_string(idx));
    };
    scene(kTown, 0, 93, 0, 0);
    auto chapters = std::make_shared<Config::SceneChapter>();
    for (int32_t serial : {1, 3})
      for (int32_t d = 0; d < 3; ++d) {
        const int32_t idx = kAbyssBase + 10 * serial + d;
        scene(idx, 1, 12, serial, serial * 5);
        auto* c = chapters->add_item();
        c->set_idx(100 * serial + d);
        c->set_type(12);
        c->set_serial(serial);
        c->set_name("chapter" + std::to_string(serial));
        c->set_startscene(idx);
      }
    for (int32_t i = 0; i < 3; ++i) scene(kCrusadeStage + i, 1, 17, i + 1, 0);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    SceneConfMgr::Instance().mSceneChpt = chapters;
    auto attr = std::make_shared<Config::SceneAttr>();
    for (int32_t cate : {12, 17}) {
      auto* a = attr->add_item();
      a->set_cate(cate);
      a->set_ticket_cate(true);
    }
    SceneConfMgr::Instance().mSceneAttrConf = attr;
    auto cb = std::make_shared<Config::CounterBase>();
    auto* free = cb->add_item();
    free->set_idx(17012);  // free abyss entries a day
    free->set_val(3);
    auto* resets = cb->add_item();
    resets->set_idx(520008);  // crusade resets
    resets->set_val(1);
    CounterConf::Instance().mCounterBase = cb;
    auto vip = std::make_shared<Config::CounterVIP>();
    auto* multiple = vip->add_item();
    multiple->set_idx(2712);  // reward multiples of the abyss: up to 3
    multiple->set_vip_0(3);
    CounterConf::Instance().mCounterVIP = vip;
    AbyssMgr::Instance().Build();
    UISelectBattleAbyss::nDifficulty = 0;
    UISelectBattleAbyss::nLastChapterSerial = 0;
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    ItemProMgr::Instance().SetConf(nullptr);
    SceneConfMgr::Instance().mSceneChpt.reset();
    AbyssMgr::Instance().Build();
    ClientTest::TearDown();
  }

  UILobby* Town(int32_t level) {
    UILobby* hub = EnterHubTown(kTown, level);
    ClearNotices();
    Sync();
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
  UISelectBattleAbyss* Abyss() {
    Lobby::UI()->InvokeUIAbyssPVE();
    return Shown<UISelectBattleAbyss>(Lobby::UI()->mUIAbyss);
  }
  UICrusade* Crusade() {
    Lobby::UI()->InvokeUICrusade();
    return Shown<UICrusade>(Lobby::UI()->mUICrusade);
  }
  // The form once the hub has shown it (its opener waits for the hub's earlier form).
  template <class F>
  F* Shown(const engine::Handle<UIForm>& cache) {
    for (int i = 0; i < 50; ++i) {
      Frames(1);
      auto* f = dynamic_cast<F*>(cache.Get());
      if (f && f->eStatus() == UIForm::show) return f;
    }
    return nullptr;
  }
  void Hide(UIForm* f) {
    Lobby::UI()->HideForm(f);
    Frames(15);
  }
  static widgets::Toggle* ChapterToggle(UISelectBattleAbyss* f, int32_t serial) {
    for (int i = 0; i < f->uilstPVEBtn->ActiveCount(); ++i)
      if (auto* b = dynamic_cast<UISelectBattleAbyssBtn*>(f->uilstPVEBtn->At(i)); b && b->abgroup && b->abgroup->nSerial == serial)
        return b->tg.Get();
    return nullptr;
  }
  // The entry through the form's enter control: the mate invitation, when it opens, is left
  // by its way back into the form.
  void StartHard(UISelectBattleAbyss* f) {
    f->OnStartHard();
    if (f->friendGO && f->friendGO->gameObject()->activeSelf()) UIFriendInvite::fnEnterAbyssHard();
  }
  std::vector<Msg::SetEvent::Req> Events() {
    Frames(3);
    return RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req");
  }
  void Mail(int64_t id, int32_t type, int32_t status, const std::vector<int32_t>& events) {
    Msg::GetMails::Res res;
    Def::Mail* m = res.add_mail();
    m->set_id(id);
    m->set_type(type);
    m->set_status(status);
    for (int32_t e : events) {
      auto* it = m->mutable_detail()->add_item();
      it->set_idx(501001);
      it->set_num(100);
      it->set_event(e);
    }
    Send("Msg.GetMails.Res", res);
  }
};

// Chapter 3 on hard at multiple 2 sends the group code 2 + 30 with the multiple; the next
// showing selects chapter 3 and the hard toggle again.
TEST_F(AbyssCrusadeLoopbackTest, AbyssHardChapterEntersByEventAndIsSelectedAgain) {
  ASSERT_NE(Town(30), nullptr);
  UISelectBattleAbyss* f = Abyss();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->mCurGroup);
  EXPECT_EQ(f->mCurGroup->nSerial, 3) << "the highest chapter the level opens";
  EXPECT_EQ(f->uilstPVEBtn->ActiveCount(), 2);
  f->OnSelChap(ChapterToggle(f, 3));
  f->OnSelDifficulty(f->tgDiffHard.Get());
  EXPECT_EQ(f->_CurAbyssSceneIdx(), kAbyssBase + 32);
  EXPECT_EQ(f->txtDropRateForDiff->text(), "135%");
  for (int i = 0; i < 3; ++i) f->OnRewDupAdd();
  EXPECT_EQ(f->nRewardDuplicate, 3) << "the multiple stops at the VIP table's 3";
  f->OnRewDupDel();
  StartHard(f);
  const auto sent = Events();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].evt(), 300501);
  EXPECT_EQ(sent[0].arg_a(), 32);
  EXPECT_EQ(sent[0].arg_b(), 2);
  // The mate invitation's way back enters the same chapter and difficulty.
  ASSERT_TRUE(UIFriendInvite::fnEnterAbyssHard);
  UIFriendInvite::fnEnterAbyssHard();
  const auto again = Events();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].arg_a(), 32);
  Hide(f);

  UISelectBattleAbyss::nDifficulty = 2;
  f = Abyss();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->mCurGroup);
  EXPECT_EQ(f->mCurGroup->nSerial, 3);
  EXPECT_EQ(f->tggDifficulty->GetSelection(), f->tgDiffHard.Get());
}

// The entry's cost at reward multiple D: num_b1 x D of the first cost item while the bag holds
// that many, else num_b2 x D of the second; from D = 2 also the sweep cost of D - 1 rounds. The
// multiple's buttons stop at 1 and at the VIP table's maximum, which a role of level 999 or
// more reads at VIP level 15.
TEST_F(AbyssCrusadeLoopbackTest, AbyssCostFollowsTheMultipleAndTheBag) {
  constexpr int32_t kKey = 203501, kSweepItem = 203502;
  Config::ItemBase items;
  for (int32_t idx : {kKey, kSweepItem, 501002}) itemtest::BaseRow(items, idx, "cost", 2, 1, 999);
  ServerConfigMgr::SetConfigFromBuffer(220, items.SerializeAsString());
  auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
  for (auto& r : *table->mutable_item())
    if (r.cate() == 12) {
      r.set_cost_b1(kKey), r.set_num_b1(2);
      r.set_cost_b2(501002), r.set_num_b2(5);
    }
  SceneConfMgr::Instance().mSceneBaseConf = table;
  auto attr = std::make_shared<Config::SceneAttr>(*SceneConfMgr::Instance().mSceneAttrConf);
  for (auto& a : *attr->mutable_item())
    if (a.cate() == 12) a.set_autolevel_cost_idx(kSweepItem), a.set_autolevel_cost_num(7);
  SceneConfMgr::Instance().mSceneAttrConf = attr;
  auto vip = std::make_shared<Config::CounterVIP>(*CounterConf::Instance().mCounterVIP);
  vip->mutable_item(0)->set_vip_15(5);
  CounterConf::Instance().mCounterVIP = vip;
  ASSERT_NE(Town(30), nullptr);
  UISelectBattleAbyss* f = Abyss();
  ASSERT_NE(f, nullptr);
  auto toMultiple = [&](int d) {
    for (int i = 0; i < 5; ++i) f->OnRewDupDel();
    for (int i = 1; i < d; ++i) f->OnRewDupAdd();
    ASSERT_EQ(f->nRewardDuplicate, d);
  };
  struct Case {
    int32_t keys, dup;
    int32_t cost1, num1;
    int32_t num2;  // 0: the sweep cost hidden
    bool add, minus;
  };
  const Case cases[] = {
      {2, 1, kKey, 2, 0, true, false},   {1, 1, 501002, 5, 0, true, false},
      {4, 2, kKey, 4, 7, true, true},    {3, 2, 501002, 10, 7, true, true},
      {6, 3, kKey, 6, 14, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys << " keys at multiple " << c.dup);
    Msg::GetItems::Res bag;
    *bag.add_item() = itemtest::ItemRecord(9200, kKey, 0, 0, c.keys);
    Send("Msg.GetItems.Res", bag);
    Sync();
    toMultiple(c.dup);
    ASSERT_TRUE(f->btnCost1->mItem);
    EXPECT_EQ(f->btnCost1->mItem->src.idx(), c.cost1);
    EXPECT_EQ(f->btnCost1->mItem->src.stack(), c.num1);
    EXPECT_EQ(f->btnCost2->gameObject()->activeSelf(), c.num2 > 0);
    if (c.num2 > 0) {
      ASSERT_TRUE(f->btnCost2->mItem);
      EXPECT_EQ(f->btnCost2->mItem->src.idx(), kSweepItem);
      EXPECT_EQ(f->btnCost2->mItem->src.stack(), c.num2);
    }
    EXPECT_EQ(f->btnDupAdd->isEnabled(), c.add);
    EXPECT_EQ(f->btnDupMinus->isEnabled(), c.minus);
  }
  for (auto [level, top] : {std::pair{998, 3}, {999, 5}}) {
    me()->mRoleInfo.set_lvl(level);
    for (int i = 0; i < 6; ++i) f->OnRewDupAdd();
    EXPECT_EQ(f->nRewardDuplicate, top) << level;
  }
  me()->mRoleInfo.set_lvl(30);
  Hide(f);
}

// Without a ticket left the purchase question comes instead of the entry: no sends nothing,
// yes without the price in the bag asks to charge.
TEST_F(AbyssCrusadeLoopbackTest, AbyssWithoutEntriesAsksToBuyInstead) {
  auto inc = std::make_shared<Config::CounterInc>();
  auto* price = inc->add_item();
  price->set_counter(SceneConfUtils::CONST_LEVEL_COST_RESET + 12);  // entries of the abyss
  price->set_times(0);
  price->set_cost_num(50);
  CounterConf::Instance().mCounterInc = inc;
  ASSERT_NE(Town(30), nullptr);
  Counter(17012, 3);  // all three free entries used
  UISelectBattleAbyss* f = Abyss();
  ASSERT_NE(f, nullptr);
  StartHard(f);
  ASSERT_NE(BoxMsg(), nullptr);
  EXPECT_EQ(BoxMsg()->title, "T10114");
  auto box = BoxMsg();
  box->result = UIMessageBox::RESULT_NO;
  box->cbResult(*box);
  EXPECT_TRUE(Events().empty());
  box->result = UIMessageBox::RESULT_OK;
  box->cbResult(*box);
  EXPECT_TRUE(Events().empty()) << "no premium currency: nothing is bought";
  Box()->OnBtnCancel();
  Frames(2);
  ASSERT_NE(BoxMsg(), nullptr);
  EXPECT_EQ(BoxMsg()->title, "T10103") << "the charge question follows";
}

// A shop purchase confirmed from the form sends the purchase; the entry follows only once the
// purchase's answer has brought the item, and never after a refused purchase.
TEST_F(AbyssCrusadeLoopbackTest, APurchaseEntersOnlyAfterItsAnswerSucceeds) {
  Config::ItemBase items;
  itemtest::BaseRow(items, kBoughtItem, "abyss key", 2, 1, 999);
  ServerConfigMgr::SetConfigFromBuffer(220, items.SerializeAsString());
  Config::ItemMall mall;
  auto* entry = mall.add_item();
  entry->set_mall(111);
  entry->set_pos(7);
  entry->set_idx(kBoughtItem);
  ServerConfigMgr::SetConfigFromBuffer(223, mall.SerializeAsString());
  ASSERT_NE(Town(30), nullptr);
  struct Case {
    const char* what;
    int32_t code;
    bool enters;
  };
  for (const Case& c : {Case{"refused", 5, false}, Case{"bought", 0, true}}) {
    SCOPED_TRACE(c.what);
    UISelectBattleAbyss* f = Abyss();
    ASSERT_NE(f, nullptr);
    FunctionParamSet fps;
    fps.Set("idx", kBoughtItem);
    fps.Set("num", 2);
    UIMessageBox::Message m;
    m.result = UIMessageBox::RESULT_OK;
    m.data = fps;
    f->ConfirmBuy(m);
    Frames(3);
    const auto frames = Sync();
    const auto buys = RequestsOf<Msg::GetItems::Req>(frames, "Msg.GetItems.Req");
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].oper(), 103102);
    EXPECT_EQ(buys[0].type(), 111);
    EXPECT_EQ(buys[0].index(), 7);
    EXPECT_EQ(buys[0].num(), 2);
    EXPECT_TRUE(RequestsOf<Msg::SetEvent::Req>(frames, "Msg.SetEvent.Req").empty()) << "nothing enters before the answer";
    Msg::GetItems::Res res;
    res.set_code(c.code);
    res.set_oper(103102);
    if (c.code == 0) {
      Def::Item* it = res.add_item();
      it->set_id(9100);
      it->set_idx(kBoughtItem);
      it->set_role(kHero);
      it->set_stack(2);
    }
    Send("Msg.GetItems.Res", res);
    const auto sent = Events();
    EXPECT_EQ(sent.size(), c.enters ? 1u : 0u);
    if (c.enters && !sent.empty()) {
      EXPECT_EQ(sent[0].evt(), 300501);
    }
    if (!c.enters) {
      // The same item bought later over the form (from the hell shop) enters nothing.
      Msg::GetItems::Res later;
      later.set_oper(103102);
      Def::Item* it = later.add_item();
      it->set_id(9101);
      it->set_idx(kBoughtItem);
      it->set_role(kHero);
      it->set_stack(1);
      Send("Msg.GetItems.Res", later);
      EXPECT_TRUE(Events().empty()) << "the refusal ended the wait";
    }
    Hide(f);
  }
}

// A shop purchase of an item the abyss shop page does not hold is refused with text 697 and
// sends nothing.
TEST_F(AbyssCrusadeLoopbackTest, APurchaseOfAnItemTheShopLacksIsRefused) {
  Config::ItemMall mall;
  auto* entry = mall.add_item();
  entry->set_mall(112);  // another page
  entry->set_pos(7);
  entry->set_idx(kBoughtItem);
  ServerConfigMgr::SetConfigFromBuffer(223, mall.SerializeAsString());
  ASSERT_NE(Town(30), nullptr);
  UISelectBattleAbyss* f = Abyss();
  ASSERT_NE(f, nullptr);
  FunctionParamSet fps;
  fps.Set("idx", kBoughtItem);
  fps.Set("num", 1);
  UIMessageBox::Message m;
  m.result = UIMessageBox::RESULT_OK;
  m.data = fps;
  ClearNotices();
  f->ConfirmBuy(m);
  Frames(3);
  const auto frames = Sync();
  EXPECT_TRUE(RequestsOf<Msg::GetItems::Req>(frames, "Msg.GetItems.Req").empty());
  EXPECT_TRUE(RequestsOf<Msg::SetEvent::Req>(frames, "Msg.SetEvent.Req").empty());
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "T697");
}

// Buying abyss tickets: with purchases left, the question tells tickets, price and purchases
// left, and its yes sets the purchase counter (15000, 0); its no sends nothing. With every
// purchase of the VIP level used, the VIP question comes and nothing is bought.
TEST_F(AbyssCrusadeLoopbackTest, AbyssTicketsAreBoughtByTheCounterWhilePurchasesLast) {
  for (int n : {290, 291, 292, 293}) GameLang::SetText(n, "T" + std::to_string(n));
  GameLang::SetText(289, "T289 {0} {1} {2} {3}");
  auto vip = std::make_shared<Config::CounterVIP>(*CounterConf::Instance().mCounterVIP);
  auto* buys = vip->add_item();
  buys->set_idx(AbyssMgr::COUNTER_TIMES_BUY_HELL);
  buys->set_vip_0(2);
  CounterConf::Instance().mCounterVIP = vip;
  auto inc = std::make_shared<Config::CounterInc>();
  for (auto [times, cost] : {std::pair{0, 20}, {1, 40}}) {
    auto* r = inc->add_item();
    r->set_counter(AbyssMgr::COUNTER_TIMES_BUY_HELL);
    r->set_times(times);
    r->set_cost_num(cost);
    r->set_evt_arg_b(5);
  }
  CounterConf::Instance().mCounterInc = inc;
  ASSERT_NE(Town(30), nullptr);
  struct Case {
    const char* what;
    int32_t bought;
    int answer;
    std::string title, text;
    bool sends;
  };
  const Case cases[] = {
      {"first purchase, no", 0, UIMessageBox::RESULT_NO, "T290", "T289 5 20 2 2", false},
      {"first purchase, yes", 0, UIMessageBox::RESULT_OK, "T290", "T289 5 20 2 2", true},
      {"second purchase", 1, UIMessageBox::RESULT_OK, "T290", "T289 5 40 1 2", true},
      {"all used", 2, UIMessageBox::RESULT_OK, "T292", "T291", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Counter(AbyssMgr::COUNTER_TIMES_BUY_HELL, c.bought);
    UISelectBattleAbyss* f = Abyss();
    ASSERT_NE(f, nullptr);
    widgets::SendMessage(f->gameObject(), "OnBtnBuyTicket");
    auto box = BoxMsg();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, c.title);
    EXPECT_EQ(box->txt, c.text);
    box->result = c.answer;
    box->cbResult(*box);
    Frames(3);
    const auto sets = RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req");
    ASSERT_EQ(sets.size(), c.sends ? 1u : 0u);
    if (c.sends) {
      EXPECT_EQ(sets[0].type(), AbyssMgr::COUNTER_TIMES_BUY_HELL);
      EXPECT_EQ(sets[0].num(), 0);
      EXPECT_EQ(WaitText(), "T293");
    }
    Box()->OnBtnCancel();
    UIWaitBlock::HideUI();
    Hide(f);
  }
}

// The chapter's secret cave: locked before the VIP level allows entries (text 284); with free
// entries left it is entered by a plain scene change; with none left the month card decides:
// without card days a notice and nothing sent, with days the entry is bought for the cave's
// scene and the scene change follows at once.
TEST_F(AbyssCrusadeLoopbackTest, SecretCaveEntersFreeThenOnTheMonthCard) {
  GameLang::SetText(284, "T284");
  GameLang::SetText(285, "T285");
  auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
  for (int32_t serial : {1, 3}) {
    auto* row = table->add_item();
    row->set_idx(1800 + serial);
    row->set_type(1);
    row->set_cate(18);
    row->set_sn(serial);
    row->set_name("cave" + std::to_string(serial));
  }
  SceneConfMgr::Instance().mSceneBaseConf = table;
  auto attr = std::make_shared<Config::SceneAttr>(*SceneConfMgr::Instance().mSceneAttrConf);
  attr->add_item()->set_cate(18);
  SceneConfMgr::Instance().mSceneAttrConf = attr;
  AbyssMgr::Instance().Build();
  auto vip = std::make_shared<Config::CounterVIP>(*CounterConf::Instance().mCounterVIP);
  auto* caveEntries = vip->add_item();
  caveEntries->set_idx(AbyssMgr::COUNTER_SECRET_CAVE);
  CounterConf::Instance().mCounterVIP = vip;
  ASSERT_NE(Town(30), nullptr);
  struct Case {
    const char* what;
    int32_t allowed, used, cardDays;
    std::string notice;
    bool buys, enters;
  };
  const Case cases[] = {
      {"no entries at this VIP level", 0, 0, 5, "T284", false, false},
      {"a free entry left", 2, 1, 0, "", false, true},
      {"used up, no month card", 2, 2, 0, "需要激活月卡", false, false},
      {"used up, on the month card", 2, 2, 5, "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    caveEntries->set_vip_0(c.allowed);
    Counter(AbyssMgr::COUNTER_SECRET_CAVE, c.used);
    Counter(UISelectBattleAbyss::COUNTER_MONTHLY_OFFER_REST, c.cardDays);
    UISelectBattleAbyss* f = Abyss();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->mCurGroup && f->mCurGroup->mSecretCave);
    const int32_t cave = f->mCurGroup->mSecretCave->idx();
    ClearNotices();
    f->OnStartSecret();
    Frames(3);
    const auto frames = Sync();
    const auto events = RequestsOf<Msg::SetEvent::Req>(frames, "Msg.SetEvent.Req");
    const auto scenes = RequestsOf<Msg::ChangeScene::Req>(frames, "Msg.ChangeScene.Req");
    ASSERT_EQ(events.size(), c.buys ? 1u : 0u);
    if (c.buys) {
      EXPECT_EQ(events[0].evt(), 301000);
      EXPECT_EQ(events[0].arg_b(), cave) << "the cave's category buys by scene";
    }
    ASSERT_EQ(scenes.size(), c.enters ? 1u : 0u);
    if (c.enters) {
      EXPECT_EQ(scenes[0].scene_id(), cave);
    }
    if (!c.buys && c.enters) {
      EXPECT_EQ(WaitText(), "T285");
    }
    std::vector<std::string> shown;
    for (const auto& n : Notices()) shown.push_back(n.sMsg);
    EXPECT_EQ(shown, c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice});
    UIWaitBlock::HideUI();
    Hide(f);
  }
}

// A box mail waiting before any stage is passed: only the OK box at showing, whose closing
// claims the mail; no automatic reset is offered.
TEST_F(AbyssCrusadeLoopbackTest, CrusadeBoxMailAtShowingIsClaimedByTheOKBox) {
  ASSERT_NE(Town(30), nullptr);
  Counter(9901, kCrusadeStage);
  Counter(1010, 500);
  Mail(77, 9002, 0, {0});
  Sync();
  UICrusade* f = Crusade();
  ASSERT_NE(f, nullptr);
  ASSERT_NE(BoxMsg(), nullptr);
  EXPECT_EQ(BoxMsg()->title, "T249");
  EXPECT_EQ(BoxMsg()->txt, "T1126");
  auto box = BoxMsg();
  box->result = UIMessageBox::RESULT_OK;
  box->cbResult(*box);
  Frames(3);
  const auto claims = RequestsOf<Msg::OperMail::Req>(Sync(), "Msg.OperMail.Req");
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].id(), 77);
  EXPECT_EQ(claims[0].oper(), 103005);
}

// A sweep mail of events 1, 1, 2, 2, 2 becomes two runs, two report rows; a new mail is
// claimed at once, a read one is not.
TEST_F(AbyssCrusadeLoopbackTest, CrusadeSweepMailShowsOneReportRowPerStage) {
  ASSERT_NE(Town(30), nullptr);
  Counter(9901, kCrusadeStage);
  Counter(1010, 500);
  UICrusade* f = Crusade();
  ASSERT_NE(f, nullptr);
  Sync();
  Mail(88, 9004, 0, {1, 1, 2, 2, 2});
  Frames(3);
  const auto claims = RequestsOf<Msg::OperMail::Req>(Sync(), "Msg.OperMail.Req");
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].id(), 88);
  Frames(200);
  auto* report = dynamic_cast<UIBattleAutoProcess*>(Lobby::UI()->mUIBattleAutoProc.Get());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->uilstNode->ActiveCount(), 2);

  Def::Mail read;
  read.set_type(9004);
  read.set_status(1);
  for (int32_t e : {1, 1, 2, 2, 2}) read.mutable_detail()->add_item()->set_event(e);
  const auto runs = UICrusade::SweepRuns(read);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]->Count(), 2);
  EXPECT_EQ(runs[1]->Count(), 3);
}

// The reset control: a run under way asks before resetting; a fresh run refuses; with no
// reset left at VIP 10 the sweep's VIP level is named, below it the role is guided to a higher
// VIP level; a sweep allowed up to a full best run sweeps at once.
TEST_F(AbyssCrusadeLoopbackTest, CrusadeResetOrSweep) {
  struct Case {
    const char* what;
    int32_t passed, resetsUsed, best, vip;
    const char* notice;  // "" for none
    bool asks;           // the reset question
    int32_t sweepEvents;
    bool guided = false;  // to a higher VIP level
  };
  GameLang::SetText(259, "T259");
  const Case cases[] = {
      {"run under way", 2, 0, 0, 0, "", true, 0},
      {"fresh run", 0, 0, 0, 0, "T261", false, 0},
      {"no reset left at VIP 9", 0, 1, 0, 9, "", false, 0, true},
      {"no reset left at VIP 10", 0, 1, 0, 10, "T260 0", false, 0},
      {"no reset left at VIP 11", 0, 1, 0, 11, "T258", false, 0},
      {"no reset left above VIP 10", 0, 1, 0, 12, "T258", false, 0},
      {"sweep up to a full best run", 0, 0, 10, 0, "", false, 1},
  };
  ASSERT_NE(Town(30), nullptr);
  for (int32_t i = 0; i < 10; ++i) Counter(9901 + i, kCrusadeStage + i % 3);
  Counter(1010, 500);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Counter(9950, c.passed);
    Counter(17202, c.resetsUsed);
    Counter(9960, c.best);
    PlayerManager::CurMainRole()->mRoleInfo.set_vip(c.vip);
    UICrusade* f = Crusade();
    ASSERT_NE(f, nullptr);
    if (Box()) Box()->OnBtnCancel();
    Frames(2);
    ClearNotices();
    Sync();
    f->OnBtnReset();
    const auto frames = Sync();
    const auto sweeps = RequestsOf<Msg::SetEvent::Req>(frames, "Msg.SetEvent.Req");
    EXPECT_EQ(int32_t(sweeps.size()), c.sweepEvents);
    if (!sweeps.empty()) {
      EXPECT_EQ(sweeps[0].evt(), 204010);
      EXPECT_EQ(sweeps[0].arg_a(), 0);
    }
    if (*c.notice) {
      ASSERT_FALSE(Notices().empty());
      EXPECT_EQ(Notices().back().sMsg, c.notice);
    }
    if (c.guided) {
      ASSERT_TRUE(BoxShown());
      EXPECT_EQ(BoxMsg()->txt, "T259");
      EXPECT_TRUE(Notices().empty());
    }
    if (c.asks) {
      ASSERT_NE(BoxMsg(), nullptr);
      EXPECT_EQ(BoxMsg()->title, "T262");
      auto box = BoxMsg();
      box->result = UIMessageBox::RESULT_OK;
      box->cbResult(*box);
      Frames(3);
      const auto resets = RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req");
      ASSERT_EQ(resets.size(), 1u);
      EXPECT_EQ(resets[0].type(), 17202);
      EXPECT_EQ(resets[0].num(), 1);
    }
    if (Box()) Box()->OnBtnCancel();
    Hide(f);
  }
}

// The hit point bar shrinks with the hit points; a maximum of 0 gives a full bar, not a fault,
// and hit points above the maximum never widen it; without hit points the block hides and a
// stage tap refuses.
TEST_F(AbyssCrusadeLoopbackTest, CrusadeHitPointBarAgainstItsMaximum) {
  struct Case {
    const char* what;
    int32_t hp, max;
    bool shown;
    double share;
  };
  const Case cases[] = {
      {"half", 500, 1000, true, 0.5},
      {"maximum unknown", 500, 0, true, 1.0},
      {"above the maximum", 1500, 1000, true, 1.0},
      {"none left", 0, 1000, false, 0},
  };
  ASSERT_NE(Town(30), nullptr);
  Counter(9901, kCrusadeStage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerManager::CurMainRole()->mRoleInfo.mutable_attr()->set_hp(c.max);
    Counter(1010, c.hp);
    UICrusade* f = Crusade();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->goSelfSt->activeSelf(), c.shown);
    if (c.shown) {
      EXPECT_EQ(f->picMyHP->width(), int(std::lround(f->nHPOriWidth * c.share)));
    } else {
      ClearNotices();
      const auto stages = f->StageButtons();
      ASSERT_FALSE(stages.empty());
      f->OnClickBtnPve(stages[0]);
      ASSERT_FALSE(Notices().empty());
      EXPECT_EQ(Notices().back().sMsg, "T253");
    }
    if (Box()) Box()->OnBtnCancel();
    Hide(f);
  }
}

}  // namespace
}  // namespace clienttest

namespace clienttest {
namespace {

// Sweep mails from the server mutated under a fixed seed: the runs hold every entry once, in
// order, and a new run starts exactly where the event changes.
TEST(CrusadeSweepRunsRobustnessTest, MutatedSweepMailsCutIntoRunsOfOneEvent) {
  std::mt19937 rng(20261228);
  for (int round = 0; round < 500; ++round) {
    Def::Mail mail;
    mail.set_type(9004);
    const int n = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int i = 0; i < n; ++i) {
      auto* it = mail.mutable_detail()->add_item();
      it->set_idx(std::uniform_int_distribution<int32_t>(INT32_MIN, INT32_MAX)(rng));
      it->set_num(std::uniform_int_distribution<int32_t>(-5, 5)(rng));
      it->set_event(std::uniform_int_distribution<int32_t>(0, 2)(rng) == 0 ? INT32_MIN : std::uniform_int_distribution<int32_t>(0, 2)(rng));
    }
    const auto runs = UICrusade::SweepRuns(mail);
    int changes = 0;
    for (int i = 0; i < n; ++i) changes += i == 0 || mail.detail().item(i).event() != mail.detail().item(i - 1).event();
    ASSERT_EQ(int(runs.size()), changes) << "round " << round;
    int held = 0;
    for (const auto& r : runs) {
      ASSERT_NE(r, nullptr);
      EXPECT_GT(r->Count(), 0);
      held += r->Count();
    }
    EXPECT_EQ(held, n);
  }
}

}  // namespace
}  // namespace clienttest
