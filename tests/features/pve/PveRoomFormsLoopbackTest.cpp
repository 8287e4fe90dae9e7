// The secret room, team dungeon entry and tower floor friends forms in the running client
// against the test game server, with their shipped templates: the rooms a role has unlocked and
// their stage marks, the challenge request; the team dungeons' opening hours, entries, locks and
// the team creation with the matching form; the floor's friends and the role view of one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../app/RequestsOf.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SysTimer.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetRoles.pb.h"
#include "Msg/OperTeam.pb.h"
#include "Msg/SetCounter.pb.h"
#include "data/CounterConf.h"
#include "features/pve/UISecretRoom.h"
#include "features/pve/UISelectBattleFriend.h"
#include "features/pve/UITeamPVEEntr.h"
#include "features/quest/SysTimerConf.h"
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
constexpr int32_t kRoomStage = 5401;  // the nine secret room stages are 5401..5409, sn 1..9
constexpr int32_t kTeamStage = 5001;  // team dungeons 5001 (level 10) and 5002 (level 30)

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

class PveRoomFormsLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    for (int n : {327, 335, 336}) GameLang::SetText(n, "T" + std::to_string(n));
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    for (const char* t : {"UISecretRoom", "UITeamPVEEntr", "UIBattleTowerFriendDetail"})
      h.WriteTemplateBundle(t, {{t, Shipped(t)}});
    h.WriteTemplateBundle("UITeamMatch", {{"UITeamMatch", R"({"name": "UITeamMatch", "components": [{"type": "UIForm"}]})"}});
    h.WriteTemplateBundle("UIRoleView", {{"UIRoleView", R"({"name": "UIRoleView", "components": [{"type": "UIForm"}]})"}});

    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    // The fixture's rows of the two categories go: the forms read every row of theirs.
    auto* items = table->mutable_item();
    for (int i = items->size() - 1; i >= 0; --i)
      if (items->Get(i).cate() == 54 || items->Get(i).cate() == 50) items->DeleteSubrange(i, 1);
    auto add = [&](int32_t idx, int32_t type, int32_t cate, int32_t sn, int32_t lvl, const char* name) {
      auto* row = table->add_item();
      row->set_idx(idx);
      row->set_type(type);
      row->set_cate(cate);
      row->set_sn(sn);
      row->set_rolelv_limit(lvl);
      row->set_name(name);
      row->set_icon(std::string("icon") + name);
    };
    add(kTown, 0, 93, 0, 0, "town");
    // Listed out of index order: the rooms read them by index.
    for (int32_t i : {9, 1, 2, 3, 4, 5, 6, 7, 8}) add(kRoomStage + i - 1, 1, 54, i, 0, "room");
    add(kTeamStage + 1, 1, 50, 0, 30, "deep");
    add(kTeamStage, 1, 50, 0, 10, "cave");
    SceneConfMgr::Instance().mSceneBaseConf = table;
    auto attr = std::make_shared<Config::SceneAttr>();
    attr->add_item()->set_cate(50);
    SceneConfMgr::Instance().mSceneAttrConf = attr;
    auto cb = std::make_shared<Config::CounterBase>();
    auto* free = cb->add_item();
    free->set_idx(17050);  // free team dungeon entries a day
    free->set_val(3);
    CounterConf::Instance().mCounterBase = cb;
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    SysTimerConf::Instance().mSysTimer.reset();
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
  void Timer(int32_t hour, int32_t min, int32_t life) {
    Config::SysTimer t;
    auto* r = t.add_item();
    r->set_idx(UITeamPVEEntr::kTimerIdx);
    r->set_hour(hour);
    r->set_min(min);
    r->set_life(life);
    Msg::GetConfig::Res res;
    *res.add_data() = itemtest::Record(600, t, 0);
    res.mutable_data(0)->set_md5("timer." + std::to_string(hour) + "." + std::to_string(min));
    Send("Msg.GetConfig.Res", res);
    Sync();
  }
  static std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& n : Notices()) out.push_back(n.sMsg);
    return out;
  }
  template <class F>
  static F* Form(engine::Handle<UIForm>& cache) {
    return cache ? dynamic_cast<F*>(cache.Get()) : nullptr;
  }
  static std::string Sprite(const engine::Handle<widgets::Sprite>& s) { return s ? s->spriteName() : "?"; }
};

// Rooms shown are those whose counter is positive; a counter of 1 makes the room's first stage
// next, any other value v the stage v + 1; the marks open below the next stage; with no stage
// after the counter the challenge is disabled and its text refuses; a challenge asks for the
// next stage.
TEST_F(PveRoomFormsLoopbackTest, SecretRoomsShowTheirNextStageAndChallengeIt) {
  struct Case {
    const char* what;
    int32_t c1, c2, c3;
    std::vector<int32_t> rooms, next;
    std::vector<std::string> marks;  // of the first row
  };
  const std::string o = "BattlePVEModes/open", l = "BattlePVEModes/lock";
  const Case cases[] = {
      {"only room 2, at its start", 0, 1, 0, {2}, {kRoomStage + 3}, {l, l, l}},
      {"room 1 at its start", 1, 0, 0, {1}, {kRoomStage}, {l, l, l}},
      {"room 1 past two stages, room 3 at its start", kRoomStage + 1, 0, 1, {1, 3}, {kRoomStage + 2, kRoomStage + 6},
       {o, o, l}},
      {"room 3 past its last stage", 0, 0, kRoomStage + 8, {3}, {0}, {o, o, o}},
  };
  UILobby* hub = Town(20);
  ASSERT_NE(hub, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Counter(14510, c.c1);
    Counter(14511, c.c2);
    Counter(14512, c.c3);
    hub->InvokeSecretRoom();
    Frames(3);
    auto* form = Form<UISecretRoom>(hub->mSecretRoom);
    ASSERT_NE(form, nullptr);
    const auto rows = form->ShownRooms();
    ASSERT_EQ(rows.size(), c.rooms.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->nRoom, c.rooms[i]);
      const int32_t want = c.next[i] ? c.next[i] : 0;
      if (want) {
        EXPECT_EQ(rows[i]->nSceneIdx, want);
      }
      EXPECT_EQ(rows[i]->btnChallenge->isEnabled(), want != 0);
      EXPECT_EQ(rows[i]->picType->gameObject()->activeSelf(), want == 0);
    }
    UISecretRoomListItem* first = rows.front();
    EXPECT_EQ((std::vector<std::string>{Sprite(first->picFirstLevel), Sprite(first->picSecondLevel),
                                        Sprite(first->picThirdLevel)}),
              c.marks);
    const int32_t firstStage = kRoomStage + 3 * (c.rooms[0] - 1);
    const bool lit[] = {first->efFirst->activeSelf(), first->efSecond->activeSelf(), first->efThird->activeSelf()};
    for (int j = 0; j < 3; ++j) EXPECT_EQ(lit[j], first->nSceneIdx == firstStage + j) << "mark " << j;
    EXPECT_EQ(Sprite(first->picIcon), "BattleSelect/" + std::string(c.rooms[0] == 1 ? "battle" : c.rooms[0] == 2 ? "battleboss" : "ancient"));

    first->OnChallenge();
    const auto asked = RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req");
    if (c.next[0]) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].scene_id(), c.next[0]);
      EXPECT_TRUE(Shown().empty());
    } else {
      EXPECT_TRUE(asked.empty());
      EXPECT_EQ(Shown(), std::vector<std::string>{"T327"});
    }
    ClearNotices();
    hub->HideForm(form);
    Frames(15);
  }
}

// The row animations start a tenth of a second apart.
TEST_F(PveRoomFormsLoopbackTest, SecretRoomRowsAnimateOneTenthApart) {
  UILobby* hub = Town(20);
  Counter(14510, 1);
  Counter(14511, 1);
  hub->InvokeSecretRoom();
  auto* form = Form<UISecretRoom>(hub->mSecretRoom);
  ASSERT_NE(form, nullptr);
  const auto rows = form->ShownRooms();
  ASSERT_EQ(rows.size(), 2u);
  auto count = [&] { return std::vector<int>{rows[0]->anm->playCount(), rows[1]->anm->playCount()}; };
  const std::vector<int> start = count();
  Frames(6);  // 0.12 s: the first row's delay has passed, not the second's
  EXPECT_EQ(count(), (std::vector<int>{start[0] + 1, start[1]}));
  Frames(5);
  EXPECT_EQ(count(), (std::vector<int>{start[0] + 1, start[1] + 1}));
}

TEST(TeamPVEHoursTest, OpeningHoursReadAsStartAndEndOfDay) {
  struct Case {
    int32_t hour, min, life;
    const char* text;
  };
  for (const Case& c : {Case{9, 5, 150, "9:05-11:35"}, Case{23, 30, 60, "23:30-0:30"}, Case{0, 0, 0, "0:00-0:00"},
                        Case{12, 59, 1, "12:59-13:00"}, Case{20, 0, 24 * 60 + 30, "20:00-20:30"}})
    EXPECT_EQ(UITeamPVEEntr::FormatOpenHours(c.hour, c.min, c.life), c.text) << c.hour << ":" << c.min << "+" << c.life;
}

// The entry form lists the team dungeons by index with their levels and locks, the opening
// hours of the schedule row and the entries left; a stage picked with entries left and the
// level asks for a team and opens the matching form at once; below the level text 336, without
// entries text 335, and nothing is sent.
TEST_F(PveRoomFormsLoopbackTest, TeamDungeonEntryListsStagesAndCreatesATeam) {
  UILobby* hub = Town(20);
  ASSERT_NE(hub, nullptr);
  Timer(9, 5, 150);
  Counter(17050, 1);  // one entry used of three
  hub->InvokeTeamPVEEntr();
  Frames(3);
  auto* form = Form<UITeamPVEEntr>(hub->mTeamPVEEntr);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->pveTimeText->text(), "9:05-11:35");
  EXPECT_EQ(form->splusTimeText->text(), "2/3");
  const auto rows = form->ShownRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->mConf->idx(), kTeamStage);
  EXPECT_EQ(rows[0]->txtName->text(), "cave");
  EXPECT_EQ(rows[0]->txtLvl->text(), "Lv 10");
  EXPECT_FALSE(rows[0]->lockIcon->activeSelf());
  EXPECT_TRUE(rows[1]->lockIcon->activeSelf());

  rows[0]->OnClick();
  const auto asked = RequestsOf<Msg::OperTeam::Req>(Sync(), "Msg.OperTeam.Req");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].oper(), 104001);
  EXPECT_EQ(asked[0].team().type(), 50);
  EXPECT_EQ(asked[0].team().ssid(), kTeamStage);
  ASSERT_TRUE(hub->mTeamMatch) << "the matching form opens before the answer";
  EXPECT_EQ(hub->mTeamMatch->eStatus(), UIForm::show);
  EXPECT_TRUE(Shown().empty());

  struct Refusal {
    const char* what;
    int32_t used;
    size_t row;
    const char* text;
  };
  for (const Refusal& r : {Refusal{"below the level", 0, 1, "T336"}, Refusal{"no entries left", 3, 0, "T335"},
                           Refusal{"below the level and no entries", 3, 1, "T336"}}) {
    SCOPED_TRACE(r.what);
    ClearNotices();
    Counter(17050, r.used);
    rows[r.row]->OnClick();
    EXPECT_TRUE(RequestsOf<Msg::OperTeam::Req>(Sync(), "Msg.OperTeam.Req").empty());
    EXPECT_EQ(Shown(), std::vector<std::string>{r.text});
  }
}

// The popup lists the floor's friends with the floor as its title, is made once and refilled;
// a tapped friend's record is asked for, and its answer closes the popup and opens the role view.
TEST_F(PveRoomFormsLoopbackTest, TowerFloorFriendsPopupListsFriendsAndOpensOnesRoleView) {
  UILobby* hub = Town(20);
  ASSERT_NE(hub, nullptr);
  auto rank = [](int64_t id, const char* name, int32_t lvl, int32_t floor) {
    Def::Rank r;
    r.set_type(3);
    r.set_cur_val(floor);
    r.mutable_role()->set_id(id);
    r.mutable_role()->set_name(name);
    r.mutable_role()->set_lvl(lvl);
    r.mutable_role()->set_cls(1);
    return r;
  };
  const std::vector<Def::Rank> three = {rank(71, "Ann", 30, 12), rank(72, "Bo", 31, 12), rank(73, "Cy", 32, 12)};
  UISelectBattleFriend::OnFriendDetail(&three);
  Frames(2);
  UISelectBattleFriend* pop = UISelectBattleFriend::mInstance.Get();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->eStatus(), UIForm::show);
  EXPECT_TRUE(pop->IsModal);
  ASSERT_EQ(pop->ShownRows().size(), 3u);
  EXPECT_EQ(pop->title->text(), "12");
  EXPECT_EQ(pop->ShownRows()[1]->name->text(), "Bo");
  EXPECT_EQ(pop->ShownRows()[1]->level->text(), "31");

  const std::vector<Def::Rank> one = {rank(74, "Di", 40, 13)};
  UISelectBattleFriend::OnFriendDetail(&one);
  EXPECT_EQ(UISelectBattleFriend::mInstance.Get(), pop) << "the popup is reused";
  ASSERT_EQ(pop->ShownRows().size(), 1u);
  EXPECT_EQ(pop->title->text(), "13");

  pop->ShownRows()[0]->OnClick();
  const auto asked = RequestsOf<Msg::GetRoles::Req>(Sync(), "Msg.GetRoles.Req");
  ASSERT_EQ(asked.size(), 1u);
  ASSERT_EQ(asked[0].rid_size(), 1);
  EXPECT_EQ(asked[0].rid(0), 74);
  Msg::GetRoles::Res res;
  res.add_role()->set_id(74);
  Send("Msg.GetRoles.Res", res);
  Sync();
  Frames(15);
  EXPECT_NE(pop->eStatus(), UIForm::show);
  ASSERT_TRUE(hub->mUIRoleView);
  EXPECT_EQ(hub->mUIRoleView->eStatus(), UIForm::show);
}

// Without the anchor the popup is not made and nothing shows.
TEST_F(PveRoomFormsLoopbackTest, TowerFloorFriendsPopupNeedsItsAnchor) {
  LoginAsHero();
  UISelectBattleFriend::mInstance = nullptr;
  engine::GameObject* anchor = eng->Find("Anchor_Center_Up");
  if (anchor) anchor->SetName("Elsewhere");
  const std::vector<Def::Rank> none;
  UISelectBattleFriend::OnFriendDetail(&none);
  EXPECT_EQ(UISelectBattleFriend::mInstance.Get(), nullptr);
  if (anchor) anchor->SetName("Anchor_Center_Up");
}

}  // namespace
}  // namespace clienttest
