// The tower and lord tower forms in the running client against the test game server, with
// their shipped templates: the floor column's rows and focus, the status labels, the start,
// the sweep and its refusals, the sweep's end, the reward mail, the reset; the lord tower's
// entries, boss bar and sweep rule.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../app/HeldServerClock.h"
#include "../../app/RequestsOf.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleDamage.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetBuddies.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/OperMail.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/SyncTime.pb.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/tables/BattleParamMgr.h"
#include "battle/TowerMgr.h"
#include "core/GameTime.h"
#include "data/CounterConf.h"
#include "features/stages/UISelectBattleLordTower.h"
#include "features/pve/UISelectBattleFriend.h"
#include "features/stages/UISelectBattleTower.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ScrollView.h"
#include "ui/UIUtils.h"
#include "lobby/LoadLevel.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "scene/SceneNpcConf.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;
constexpr int kGuiLayer = 5;
constexpr int32_t kFloor = 130001;   // tower floors 130001..130050
constexpr int32_t kLord = 560001;    // lord tower floors 560001..560012, bosses at indexes 4 and 9
constexpr int32_t kBossNpc = 8801, kBossAttr = 71;
constexpr int kFloors = 50, kLordFloors = 12;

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

template <class T>
std::shared_ptr<const T> Share(const T& t) {
  return std::make_shared<const T>(t);
}

class TowerFormsLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    for (int n = 311; n <= 334; ++n) GameLang::SetText(n, "T" + std::to_string(n));
    for (int n : {286, 1123}) GameLang::SetText(n, "T" + std::to_string(n));
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    for (const char* t : {"UITower", "UILordOfTower", "UISecretRoom", "UIBattleTowerFriendDetail"})
      h.WriteTemplateBundle(t, {{t, Shipped(t)}});

    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto add = [&](int32_t idx, int32_t cate, const std::string& name, const std::string& boss) {
      auto* row = table->add_item();
      row->set_idx(idx);
      row->set_type(1);
      row->set_cate(cate);
      row->set_name(name);
      row->set_boss(boss);
    };
    add(kTown, 93, "town", "");
    table->mutable_item(table->item_size() - 1)->set_type(0);  // a town
    // Listed from the top: the towers take their floors by scene index.
    for (int i = kFloors - 1; i >= 0; --i) add(kFloor + i, 13, "floor " + std::to_string(i + 1), "");
    for (int i = 0; i < kLordFloors; ++i) add(kLord + i, 56, "lord " + std::to_string(i + 1), i == 4 || i == 9 ? "boss" : "");
    SceneConfMgr::Instance().mSceneBaseConf = table;
    // The managers took their floors when first made; they are made again from this table.
    TowerMgr::Instance().lstPVE = TowerMgr().lstPVE;
    TowerLordMgr::Instance().lstPVE = TowerLordMgr().lstPVE;

    auto cb = std::make_shared<Config::CounterBase>();
    for (auto [idx, val] : {std::pair{520000, 2}, std::pair{520001, 60}, std::pair{520002, 5}}) {
      auto* r = cb->add_item();
      r->set_idx(idx);
      r->set_val(val);
    }
    CounterConf::Instance().mCounterBase = cb;
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    ClientTest::TearDown();
  }

  UILobby* Town() {
    UILobby* hub = EnterHubTown(kTown, 40);
    // A server clock far from zero: a sweep's end is a server second.
    Msg::SyncTime::Res clock;
    clock.set_time(1800000000);
    Send("Msg.SyncTime.Res", clock);
    ClearNotices();
    Sync();
    return hub;
  }
  // The frames the client sent until the update was handled.
  std::vector<ClientFrame> Counter(int32_t type, int32_t num) {
    Msg::SetCounter::Res res;
    res.mutable_counter()->set_role(kHero);
    res.mutable_counter()->set_type(type);
    res.mutable_counter()->set_num(num);
    Send("Msg.SetCounter.Res", res);
    return Sync();
  }
  void Mail(int64_t id, int32_t status) {
    Msg::GetMails::Res res;
    Def::Mail* m = res.add_mail();
    m->set_id(id);
    m->set_type(9001);
    m->set_status(status);
    for (auto [idx, num] : {std::pair{501002, 30}, std::pair{201002, 2}}) {
      auto* it = m->mutable_detail()->add_item();
      it->set_idx(idx);
      it->set_num(num);
    }
    Send("Msg.GetMails.Res", res);
    Sync();
  }
  UISelectBattleTower* OpenTower(UILobby* hub) {
    hub->InvokeUIBattleTower();
    PumpUntil([&] { return hub->mUITower && hub->mUITower->eStatus() == UIForm::show; });
    Frames(3);
    return hub->mUITower ? dynamic_cast<UISelectBattleTower*>(hub->mUITower.Get()) : nullptr;
  }
  UISelectBattleLordTower* OpenLord(UILobby* hub) {
    hub->InvokeUIsuzerain_Tower();
    PumpUntil([&] { return hub->mUILoadTower && hub->mUILoadTower->eStatus() == UIForm::show; });
    Frames(3);
    return hub->mUILoadTower ? dynamic_cast<UISelectBattleLordTower*>(hub->mUILoadTower.Get()) : nullptr;
  }
  void Close(UILobby* hub, UIForm* form) {
    hub->HideForm(form);
    Frames(15);
    ClearNotices();
    Sync();
  }
  static std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& n : Notices()) out.push_back(n.sMsg);
    return out;
  }
  static std::string Txt(const engine::Handle<widgets::Label>& l) { return l ? l->text() : "?"; }
};

TEST(TowerColumnTest, ListItemsReachEightFloorsAboveTheFocus) {
  struct Case {
    int32_t focus, floors, items;
  };
  // 50 floors: floors 1..12 at the start, the top row near the top; small towers keep no row
  // below zero.
  for (const Case& c : {Case{0, 50, 2}, Case{45, 50, 13}, Case{41, 50, 13}, Case{40, 50, 12}, Case{1, 50, 3},
                        Case{0, 4, 1}, Case{0, 1, 0}, Case{0, 0, 0}})
    EXPECT_EQ(UISelectBattleTower::ColumnItems(c.focus, c.floors), c.items) << c.focus << " of " << c.floors;
}

// The column holds the four fixed floors and the rows up to eight above the focus, each button
// at its floor's index; the slots above the top floor stay empty; the rows are asked for after
// each rebuild.
TEST_F(TowerFormsLoopbackTest, FloorColumnFollowsTheClimb) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  struct Case {
    const char* what;
    int32_t passed;  // the last passed floor index, -1 for none
    int items;
  };
  for (const Case& c : {Case{"a new climb", -1, 2}, Case{"45 floors passed", 44, 13}}) {
    SCOPED_TRACE(c.what);
    Counter(9002, c.passed < 0 ? 0 : kFloor + c.passed);
    UISelectBattleTower* form = OpenTower(hub);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->uilstLevels->ActiveCount(), c.items);
    ASSERT_EQ(form->lstBtnCached.size(), size_t(4 + 4 * c.items));
    for (size_t k = 0; k < form->lstBtnCached.size(); ++k) {
      UISelectBattleTowerBtn* b = form->lstBtnCached[k].Get();
      ASSERT_NE(b, nullptr);
      if (int(k) < kFloors) {
        ASSERT_TRUE(b->mPveConf) << k;
        EXPECT_EQ(b->mPveConf->idx(), kFloor + int(k));
        EXPECT_EQ(b->txtName->text(), "T326");
      } else {
        EXPECT_FALSE(b->mPveConf) << k;
        EXPECT_FALSE(b->txtName->gameObject()->activeSelf());
      }
    }
    const int32_t next = c.passed + 1;
    EXPECT_TRUE(form->lstBtnCached[size_t(next)]->goOpened->activeSelf());
    EXPECT_FALSE(form->lstBtnCached[size_t(next)]->picLock->gameObject()->activeSelf());
    EXPECT_TRUE(form->lstBtnCached[size_t(next + 1)]->picLock->gameObject()->activeSelf());
    if (next > 0) {
      EXPECT_FALSE(form->lstBtnCached[0]->picLock->gameObject()->activeSelf());
      EXPECT_FALSE(form->lstBtnCached[0]->goOpened->activeSelf());
    }
    ASSERT_TRUE(form->mBattleDetail->mPveConf);
    EXPECT_EQ(form->mBattleDetail->mPveConf->idx(), kFloor + next);
    const auto frames = Sync();
    const auto ranks = RequestsOf<Msg::GetRanks::Req>(frames, "Msg.GetRanks.Req");
    ASSERT_FALSE(ranks.empty());
    EXPECT_EQ(ranks.back().type(), 16385);
    Close(hub, form);
  }
}

// The column is scrolled to bring the next floor's row to the bottom, except when that floor's
// number is the button count less six (the whole tower climbed: 56 buttons, floor 50), where
// the row of floor index 46 is.
TEST_F(TowerFormsLoopbackTest, TheFocusTakesTheNextFloorsRowSaveAtTheButtonCountLessSix) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  struct Case {
    const char* what;
    int32_t passed;
    size_t target, other;
  };
  for (const Case& c : {Case{"45 floors passed", 44, 44, 40}, Case{"every floor passed", 49, 46, 49}}) {
    SCOPED_TRACE(c.what);
    Counter(9002, kFloor + c.passed);
    UISelectBattleTower* form = OpenTower(hub);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->lstBtnCached.size(), 56u);
    widgets::ScrollView* sv = form->svLevels.Get();
    ASSERT_NE(sv, nullptr);
    engine::Transform* panel = sv->panel()->transform();
    Frames(120);
    const float focused = panel->localPosition().y;
    // Asking for the focused row again leaves the view where it is; another row moves it.
    UIUtils::DraggablePanelShowChildWithAlign(sv, form->lstBtnCached[c.target].Get(), UIUtils::ALIGN_BOTTOM);
    Frames(120);
    EXPECT_NEAR(panel->localPosition().y, focused, 0.5f);
    UIUtils::DraggablePanelShowChildWithAlign(sv, form->lstBtnCached[c.other].Get(), UIUtils::ALIGN_BOTTOM);
    Frames(120);
    EXPECT_GT(std::abs(panel->localPosition().y - focused), 1.0f) << "the rows lie apart";
    Close(hub, form);
  }
}

// The labels and the sweep's checks, first failing check first: no best floor, a waiting
// reward mail, every sweepable floor passed; a sweep that may go asks for counter 9001 at 0.
TEST_F(TowerFormsLoopbackTest, SweepIsCheckedThenAsked) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  struct Case {
    const char* what;
    int32_t best, passed;  // floor indexes, -1 for none
    bool mail;
    const char* best_label;
    const char* sweep_label;
    const char* refusal;  // null: the sweep is asked
  };
  const Case cases[] = {
      {"a new role", -1, -1, false, "T313", "T330", "T317"},
      {"passed up to the best", 9, 9, false, "T312", "T331", "T320"},
      {"a reward mail waits", 9, 3, true, "T312", "T332", "T319"},
      {"floors to sweep", 9, 3, false, "T312", "T332", nullptr},
  };
  int64_t mailId = 700;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Counter(9003, c.best < 0 ? 0 : kFloor + c.best);
    Counter(9002, c.passed < 0 ? 0 : kFloor + c.passed);
    if (c.mail) Mail(++mailId, 0);
    UISelectBattleTower* form = OpenTower(hub);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Txt(form->txtMaxArchievedLevel), c.best_label);
    EXPECT_EQ(Txt(form->mBattleDetail->txtBtnSweep), c.sweep_label);
    EXPECT_EQ(Txt(form->txtResetRemain), "T311");
    EXPECT_EQ(form->btnReward->gameObject()->activeSelf(), c.mail);
    EXPECT_EQ(form->mplRewards->gameObject()->activeSelf(), c.mail) << "a waiting reward opens by itself";
    ClearNotices();
    Sync();
    form->OnSweepBattle();
    const auto asked = RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req");
    if (c.refusal) {
      EXPECT_TRUE(asked.empty());
      EXPECT_EQ(Shown(), std::vector<std::string>{c.refusal});
    } else {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].type(), 9001);
      EXPECT_EQ(asked[0].num(), 0);
      EXPECT_TRUE(WaitShown());
      EXPECT_EQ(WaitText(), "T321");
    }
    if (c.mail) Mail(mailId, MailManager::MAIL_STATUS_EXTRACTED);
    Close(hub, form);
  }
}

// The reward panel lists the mail's items and claims the mail; a mail claimed meanwhile is
// refused with text 333 and closes the panel; the claimed mail hides the reward button.
TEST_F(TowerFormsLoopbackTest, RewardMailIsClaimedOnce) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  Mail(801, 0);
  UISelectBattleTower* form = OpenTower(hub);
  ASSERT_NE(form, nullptr);
  UISelectBattleTowerRewards* panel = form->mplRewards.Get();
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->uilstItems->ActiveCount(), 2);
  ASSERT_TRUE(panel->mMail);
  EXPECT_EQ(panel->mMail->id(), 801);
  Sync();
  panel->OnBtnGetRew();
  const auto oper = RequestsOf<Msg::OperMail::Req>(Sync(), "Msg.OperMail.Req");
  ASSERT_EQ(oper.size(), 1u);
  EXPECT_EQ(oper[0].id(), 801);
  EXPECT_EQ(oper[0].oper(), 103005);

  Msg::OperMail::Res claimed;
  claimed.set_id(801);
  claimed.set_oper(103005);
  claimed.set_status(MailManager::MAIL_STATUS_EXTRACTED | MailManager::MAIL_STATUS_READ);
  Send("Msg.OperMail.Res", claimed);
  Sync();
  EXPECT_FALSE(form->btnReward->gameObject()->activeSelf());
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  ClearNotices();
  panel->gameObject()->SetActive(true);
  panel->OnBtnGetRew();
  EXPECT_TRUE(RequestsOf<Msg::OperMail::Req>(Sync(), "Msg.OperMail.Req").empty());
  EXPECT_EQ(Shown(), std::vector<std::string>{"T333"});
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

// While a sweep runs the detail shows its wait panel and cost, start and reset are refused;
// the sweep-over event goes once the end time has passed, at showing and at counter updates.
TEST_F(TowerFormsLoopbackTest, RunningSweepEndsWithTheSweepOverEvent) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  Counter(9003, kFloor + 9);
  Counter(9002, kFloor + 2);
  const int32_t now = GameTime::CurServerTime();
  Counter(9001, now + 330);
  UISelectBattleTower* form = OpenTower(hub);
  ASSERT_NE(form, nullptr);
  UISelectBattleTowerLevelDetail* d = form->mBattleDetail.Get();
  EXPECT_TRUE(d->plSweepWait->activeSelf());
  EXPECT_FALSE(d->plOP->activeSelf());
  EXPECT_TRUE(form->goSweepingSt->activeSelf());
  // About 330 s left at 60 s a floor: five floors to go of ten, costing 5 a floor.
  EXPECT_EQ(form->mTowerStatus.nCurSweepLevelNum, 5);
  EXPECT_EQ(Txt(d->txtSweepFastCost), std::to_string(5 * (10 - 5 + 1)));
  ClearNotices();
  Sync();
  form->OnStartBattle();
  form->OnBtnReset();
  auto frames = Sync();
  EXPECT_TRUE(RequestsOf<Msg::ChangeScene::Req>(frames, "Msg.ChangeScene.Req").empty());
  EXPECT_TRUE(RequestsOf<Msg::SetEvent::Req>(frames, "Msg.SetEvent.Req").empty());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"T315", "T323"}));

  form->OnSweepBattleFast();
  auto fast = RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req");
  ASSERT_EQ(fast.size(), 1u);
  EXPECT_EQ(fast[0].evt(), 204000);
  EXPECT_EQ(fast[0].arg_a(), 0);

  // The end check sends the event from the end second on, not a second before.
  const int32_t end = form->mTowerStatus.nSweepDoneTime;
  for (auto [at, sent] : {std::pair{end - 1, 0u}, {end, 1u}}) {
    HoldServerClockAt(at);
    form->RecheckCDOK();
    const auto events = RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req");
    ASSERT_EQ(events.size(), sent) << at - end << " s from the end";
    for (const auto& e : events) EXPECT_EQ(e.evt(), 204001);
  }
  HoldServerClockAt(now);

  // The server moves the end into the past: the counter update sends the event.
  auto over = RequestsOf<Msg::SetEvent::Req>(Counter(9001, now - 1), "Msg.SetEvent.Req");
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0].evt(), 204001);
  EXPECT_EQ(over[0].arg_a(), 0);
  EXPECT_TRUE(RequestsOf<Msg::SetEvent::Req>(Counter(9001, 0), "Msg.SetEvent.Req").empty());
  EXPECT_FALSE(d->plSweepWait->activeSelf());
  EXPECT_FALSE(form->goSweepingSt->activeSelf());

  // A sweep that ended while the form was closed: the showing sends the event.
  Close(hub, form);
  EXPECT_TRUE(RequestsOf<Msg::SetEvent::Req>(Counter(9001, now - 5), "Msg.SetEvent.Req").empty());
  ASSERT_EQ(OpenTower(hub), form);
  auto shown = RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].evt(), 204001);
}

// While a sweep runs the detail's fast-sweep cost is read again once more than half a second
// of frames has gathered: not on the frame that makes exactly 0.5 s, on the next.
TEST_F(TowerFormsLoopbackTest, TheSweepCostIsReadAgainOnceMoreThanHalfASecondHasGathered) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  Counter(9003, kFloor + 9);
  Counter(9002, kFloor + 2);
  const int32_t end = GameTime::CurServerTime() + 330;
  Counter(9001, end);
  UISelectBattleTower* form = OpenTower(hub);
  ASSERT_NE(form, nullptr);
  UISelectBattleTowerLevelDetail* d = form->mBattleDetail.Get();
  ASSERT_TRUE(d && d->txtSweepFastCost);
  // 330 s left at 60 s a floor: five floors to go of ten; 30 s left: none whole.
  const std::string far = std::to_string(5 * (10 - 5 + 1)), near = std::to_string(5 * (10 - 10 + 1));
  HoldServerClockAt(end - 330);
  Frames(3, 0.25f);
  ASSERT_EQ(Txt(d->txtSweepFastCost), far);
  // Quarter-second frames until the cost is read again: the panel's timer starts from 0 there.
  HoldServerClockAt(end - 30);
  int frames = 0;
  while (Txt(d->txtSweepFastCost) == far && frames < 6) {
    Frames(1, 0.25f);
    ++frames;
  }
  ASSERT_EQ(Txt(d->txtSweepFastCost), near) << "no refresh within 1.5 s";
  HoldServerClockAt(end - 330);
  Frames(2, 0.25f);
  EXPECT_EQ(Txt(d->txtSweepFastCost), near) << "exactly 0.5 s";
  Frames(1, 0.25f);
  EXPECT_EQ(Txt(d->txtSweepFastCost), far) << "0.75 s";
}

// The sweep marker's count-down ends at the next floor's time: the column is read again and
// the marker's count-down starts over for the floor after; the panel's count-down goes on.
TEST_F(TowerFormsLoopbackTest, SweepMarkerCountDownRebuildsTheColumn) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  // Two seconds a floor: the marker's count-down runs to the next floor's time, 1 to 3 s.
  for (auto& row : *CounterConf::Instance().mCounterBase->mutable_item())
    if (row.idx() == 520001) row.set_val(2);
  Counter(9003, kFloor + 9);
  Counter(9001, GameTime::CurServerTime() + 21);
  UISelectBattleTower* form = OpenTower(hub);
  ASSERT_NE(form, nullptr);
  UICountDown* marker = form->cdSweepingSt.Get();
  ASSERT_NE(marker, nullptr);
  EXPECT_GT(marker->fSec, 0.0f);
  EXPECT_LE(marker->fSec, 3.0f);
  for (int i = 0; i < 3; ++i) {
    Frames(50, 0.04f);  // 2 s: past the marker's zero each time
    EXPECT_GT(marker->fSec, 0.0f) << "the count-down starts over";
    EXPECT_TRUE(form->goSweepingSt->activeSelf());
  }
  EXPECT_EQ(form->eStatus(), UIForm::show);
  EXPECT_GT(form->mBattleDetail->cdSweepWait->fSec, 0.0f);
}

// The end check stops only its own routine: a count-down reaching zero while the form fades
// out leaves the fade to end, and the form ends hidden.
TEST_F(TowerFormsLoopbackTest, SweepEndCheckLeavesTheHideFadeRunning) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  Counter(9003, kFloor + 9);
  Counter(9001, GameTime::CurServerTime() + 600);
  UISelectBattleTower* form = OpenTower(hub);
  ASSERT_NE(form, nullptr);
  hub->HideForm(form);
  Frames(2);
  ASSERT_EQ(form->eStatus(), UIForm::fadeout);
  form->mBattleDetail->OnSweepCDZero(form->mBattleDetail->cdSweepWait.Get());
  Frames(20);
  EXPECT_EQ(form->eStatus(), UIForm::hide);
  EXPECT_FALSE(form->gameObject()->activeSelf());
}

// A floor starts through the scene change; the reset asks first and sends counter 17200 on yes.
TEST_F(TowerFormsLoopbackTest, FloorStartAndConfirmedReset) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  Counter(9002, kFloor + 6);
  UISelectBattleTower* form = OpenTower(hub);
  ASSERT_NE(form, nullptr);
  Sync();
  form->OnStartBattle();
  const auto go = RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req");
  ASSERT_EQ(go.size(), 1u);
  EXPECT_EQ(go[0].scene_id(), kFloor + 7);
  EXPECT_EQ(WaitText(), "T316");

  form->OnBtnReset();
  Frames(2);
  ASSERT_TRUE(BoxShown());
  UIMessageBox::Message no;
  no.result = UIMessageBox::RESULT_NO;
  form->OnConfirmReset(no);
  EXPECT_TRUE(RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req").empty());
  UIMessageBox::Message yes;
  yes.result = UIMessageBox::RESULT_OK;
  form->OnConfirmReset(yes);
  const auto reset = RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req");
  ASSERT_EQ(reset.size(), 1u);
  EXPECT_EQ(reset[0].type(), 17200);
  EXPECT_EQ(reset[0].num(), 0);
}

// The secret-room marker shows from floor 30 on once a room is open.
TEST_F(TowerFormsLoopbackTest, SecretRoomMarkerFromFloorThirty) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  Counter(14511, 1);
  struct Case {
    int32_t passed;
    bool shown;
  };
  for (const Case& c : {Case{28, false}, Case{29, true}}) {
    Counter(9002, kFloor + c.passed);
    UISelectBattleTower* form = OpenTower(hub);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->goSecretRoom->activeSelf(), c.shown) << c.passed + 1 << " floors";
    Close(hub, form);
  }
}

// A friend standing on a floor shows on that floor's button with face and name and takes taps;
// a tap opens the floor's friends popup.
TEST_F(TowerFormsLoopbackTest, FloorButtonsShowTheFriendsOnThem) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  Msg::GetBuddies::Res res;
  Def::Buddy* b = res.add_buddy();
  b->set_id(1);
  b->set_role_a(kHero);
  b->set_role_b(77);
  b->set_status(1);
  b->mutable_buddy()->set_id(77);
  b->mutable_buddy()->set_name("Ann");
  b->mutable_buddy()->set_cls(1);
  Def::Rank* r = b->add_rank();
  r->set_type(7);
  r->set_cur_val(2);
  Send("Msg.GetBuddies.Res", res);
  Sync();
  UISelectBattleTower* form = OpenTower(hub);
  ASSERT_NE(form, nullptr);
  UISelectBattleTowerBtn* second = form->lstBtnCached[1].Get();
  UISelectBattleTowerBtn* first = form->lstBtnCached[0].Get();
  EXPECT_TRUE(second->back[0]->gameObject()->activeSelf());
  EXPECT_TRUE(second->head[0]->gameObject()->activeSelf());
  EXPECT_FALSE(second->back[1]->gameObject()->activeSelf());
  EXPECT_EQ(second->nametxt->text(), "Ann");
  EXPECT_NE(second->back[0]->GetComponent<widgets::BoxCollider>(), nullptr);
  EXPECT_FALSE(first->back[0]->gameObject()->activeSelf());
  second->OnClickBuddy();
  Frames(2);
  UISelectBattleFriend* pop = UISelectBattleFriend::mInstance.Get();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->eStatus(), UIForm::show);
  ASSERT_EQ(pop->ShownRows().size(), 1u);
  EXPECT_EQ(pop->ShownRows()[0]->name->text(), "Ann");
}

class LordTowerTest : public TowerFormsLoopbackTest {
 protected:
  void SetUp() override {
    TowerFormsLoopbackTest::SetUp();
    Config::RoleDamage dam;
    for (int l = 0; l < 100; ++l) {
      auto* r = dam.add_item();
      r->set_lvl(l);
      r->set_crir_param(1000);
      r->set_criv_param(1000);
      r->set_penetrate_param(1000);
    }
    BattleParamMgr::Instance().SetConf(Share(dam));
    Config::RoleAttr st;
    auto* s = st.add_item();
    s->set_idx(1);
    s->set_level(20);
    s->set_hp(10000);
    s->set_atk(100);
    NPCRoleConf::Instance().SetRoleAttr(Share(st));
    Config::RoleAttrCalc calc;
    auto* c = calc.add_item();
    c->set_idx(kBossAttr);
    c->set_level(20);
    c->set_killc(40);
    c->set_skdam(1);
    c->set_behitc(1);
    NPCRoleConf::Instance().SetRoleAttrCalc(Share(calc));
    Config::RoleNPC npc;
    auto* n = npc.add_item();
    n->set_idx(kBossNpc);
    n->set_type("4");
    n->set_attr(kBossAttr);
    NPCRoleConf::Instance().mNPCTypes = Share(npc);
    Config::SceneNPC placed;
    for (int32_t floor : {kLord, kLord + 1}) {
      auto* p = placed.add_item();
      p->set_scene(floor);
      p->set_serial(1);
      p->set_npcidx(kBossNpc);
      p->set_level("20");
    }
    SceneNpcConf::Instance().SetConfig(Share(placed));
  }
  static int32_t BossHP() {
    const auto* row = NPCRoleConf::Instance().Find(kBossNpc);
    const auto attr = row ? NPCRoleConf::Instance().GetAttr(kBossAttr, 1.0f, 20) : nullptr;
    return attr ? attr->hp() : -1;
  }
};

// Three entries: the label counts down to 0 and then the start is refused with text 286.
TEST_F(LordTowerTest, EntriesGateTheStart) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  struct Case {
    int32_t used;
    bool starts;
  };
  for (const Case& c : {Case{1, true}, Case{3, false}, Case{5, false}}) {
    SCOPED_TRACE(c.used);
    Counter(17056, c.used);
    UISelectBattleLordTower* form = OpenLord(hub);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Txt(form->txtResetRemain), "T311");
    EXPECT_EQ(form->btnReset->isEnabled(), c.used < 3);
    ClearNotices();
    Sync();
    form->OnStartBattle();
    const auto go = RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req");
    if (c.starts) {
      ASSERT_EQ(go.size(), 1u);
      EXPECT_EQ(go[0].scene_id(), kLord);
    } else {
      EXPECT_TRUE(go.empty());
      EXPECT_EQ(Shown(), std::vector<std::string>{"T286"});
    }
    Close(hub, form);
  }
}

// The boss bar is full with no hit points recorded, else shows the recorded share.
TEST_F(LordTowerTest, BossBarShowsTheRecordedHitPoints) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  const int32_t full = BossHP();
  ASSERT_GT(full, 0);
  UISelectBattleLordTower* form = OpenLord(hub);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Txt(form->hpTxt), std::to_string(full) + "/" + std::to_string(full));
  EXPECT_FLOAT_EQ(form->picHP->fillAmount(), 1.0f);
  Counter(1302, full / 4);
  EXPECT_EQ(Txt(form->hpTxt), std::to_string(full / 4) + "/" + std::to_string(full));
  EXPECT_FLOAT_EQ(form->picHP->fillAmount(), float(full / 4) / float(full));
}

// The sweep target is the last boss floor below the best; the sweep goes while that floor is
// not below the floors passed. Floor labels show passed, next and locked.
TEST_F(LordTowerTest, SweepReachesTheLastBossFloor) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  Counter(9003, kLord + 9);  // best floor 10
  struct Case {
    int32_t cur;  // floors passed
    const char* label;
    const char* refusal;
  };
  for (const Case& c : {Case{9, "T332", nullptr}, Case{10, "T331", "T320"}}) {
    SCOPED_TRACE(c.cur);
    Counter(2161, kLord + c.cur - 1);
    UISelectBattleLordTower* form = OpenLord(hub);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->mTowerStatus.nCanSweepToLevelNum, 9);
    EXPECT_EQ(Txt(form->mBattleDetail->txtBtnSweep), c.label);
    auto* next = dynamic_cast<UISelectBattleLordTowerBtn*>(form->lstBtnCached[size_t(c.cur)].Get());
    auto* passed = dynamic_cast<UISelectBattleLordTowerBtn*>(form->lstBtnCached[0].Get());
    auto* locked = dynamic_cast<UISelectBattleLordTowerBtn*>(form->lstBtnCached[size_t(c.cur + 1)].Get());
    ASSERT_TRUE(next && passed && locked);
    EXPECT_EQ(next->txtOpened->text(), "T329");
    EXPECT_EQ(next->txtOpened->color(), form->clTowerTextCur);
    EXPECT_EQ(passed->txtOpened->text(), "T328");
    EXPECT_EQ(passed->txtOpened->color(), form->clTowerTextPassed);
    EXPECT_EQ(locked->txtOpened->text(), "");
    EXPECT_TRUE(locked->picLock->gameObject()->activeSelf());
    ClearNotices();
    Sync();
    form->OnSweepBattle();
    const auto asked = RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req");
    if (c.refusal) {
      EXPECT_TRUE(asked.empty());
      EXPECT_EQ(Shown(), std::vector<std::string>{c.refusal});
    } else {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].type(), 9001);
    }
    Close(hub, form);
  }
}

}  // namespace
}  // namespace clienttest
