// The level-up charge offer in the running town: each entry of the main role into a town
// starts the offer window of every limited-time package of the role's level that it has not
// bought, and asks the hub's script to show it; other levels, bought packages, an offer
// already shown at this level and a level text that is no number start nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../actor/CharacterSessionSupport.h"
#include "../../actor/CharacterTestSupport.h"
#include "../../app/ClientFixture.h"
#include "../../scene/MapModelSupport.h"
#include "Cfg/ChargeBase.pb.h"
#include "Cfg/CounterBase.pb.h"
#include "Def/Common.pb.h"
#include "Msg/SetCounter.pb.h"
#include "actor/act/PlayerActConfMgr.h"
#include "core/GameTime.h"
#include "data/ConfigMgr.h"
#include "lobby/LoadLevel.h"
#include "data/SceneResMgr.h"

namespace clienttest {
namespace {

constexpr int32_t kOfferTown = 991000;

// Two one-second actions under ids 100 and 110, playing the clips stand and run. SetUp ships them
// under key "3", and the test delivers a hero of class 3, so the two numbers must stay in step.
constexpr const char* kOfferActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
  <Anm id="110"><SubAct TimeRange="0,1000" AnmClip="run" /></Anm>
</AnmType>)";

// The floor is one section running from x -20 to 20 with depth 6, and the Entrance zone with its
// trigger box at x 2 lies inside that span.
constexpr const char* kOfferTownModel = R"({"name": "Town", "components": [{"type": "SceneStaticConf"}],
  "children": [{"name": "logic", "children": [
    {"name": "sec", "transform": {"position": [0, 0, -3]}, "components": [{"type": "SceneSections",
      "fields": {"m_sections": [{"m_left": -20, "m_right": 20}], "m_fSizeZ": 6}}]},
    {"name": "Entrance", "transform": {"position": [2, 0, 0]}, "components": [
      {"type": "SceneZone", "fields": {"m_Id": 1}},
      {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}}]}]}]})";

class ChargeOfferTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", kOfferActs}});
    ClientTest::SetUp();
    // The act map lives in a singleton that outlasts a test, so it is emptied before the shipped
    // acts are loaded and again in TearDown.
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    chartest::ShipModel1011();
    eng->physics().SetLayerName(5, "GUI");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    scenetest::ShipMapModel(h.DataDir(), "Town", kOfferTownModel);
    h.WriteTemplateBundle("UILobby", {{"UILobby", R"({"name": "UILobby", "components": [
      {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
        "mLuaUILobby": {"ref": "Lua"}}}],
      "children": [{"name": "Forms"}, {"name": "Modal"},
        {"name": "Lua", "components": [{"type": "UILuaNode", "fields": {"sClassName": "OfferHub"}}]}]})"}});
    // The rows go into a copy that then replaces the shared pointer, so the table already
    // installed is not modified.
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    // Two towns share one model and differ only in idx, which lets the test leave one and enter
    // the other for each case.
    for (int32_t idx : {kOfferTown, kOfferTown + 1}) {
      auto* row = table->add_item();
      row->set_idx(idx);
      row->set_cate(93);
      row->set_model("Map/Town");
    }
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }
  void TearDown() override {
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfAMgr::Instance().SetAssetList({});
    LoadLevel::sLevelName.clear();
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    ClientTest::TearDown();
  }
};

TEST_F(ChargeOfferTest, ALimitTimePackageOfTheRolesLevelIsOfferedOnEachEntry) {
  Config::ChargeBase packs;
  // Type 1000 marks a limited-time package. The level is passed as text, so a row can hold one
  // that does not parse, and counter names the role counter that records a purchase.
  auto add = [&](int32_t idx, const char* level, int32_t counter) {
    auto* r = packs.add_item();
    r->set_type(1000);
    r->set_idx(idx);
    r->set_brief_a(level);
    r->set_counter(counter);
  };
  add(11, "10", 6011);
  add(12, "12", 6012);
  add(13, "x", 6013);  // no level: never offered
  add(14, "10", 6014);
  packs.add_item()->set_idx(15);  // an ordinary package
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(130, packs.SerializeAsString()));
  Config::CounterBase consts;
  auto* c = consts.add_item();
  // Length of the offer window in seconds; the expected request value is the synced time plus this
  // 3600.
  c->set_idx(Def::CONST_CHARGE_GUIDE_LIMIT_TIME);
  c->set_val(3600);
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(901, consts.SerializeAsString()));
  LoginOnly();
  DeliverClassAndHero(3);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "OfferHub = {log = ''} OfferHub.__index = OfferHub"
      " function OfferHub.new(node) return setmetatable({mt = OfferHub}, OfferHub) end"
      " function OfferHub:ShowLimitTimeChargeUiHandler() OfferHub.log = OfferHub.log .. 'offer;' end"));
  // Pins the game clock to a known second so that the end of the window can be computed below.
  GameTime::SyncTime(1800000000);
  struct Case {
    const char* what;
    // shownAt is the level stored as the last one an offer was shown at, and bought14 is the value
    // of package 14's purchase counter.
    int32_t level, shownAt, bought14;
    int offers;
  };
  // Packages 11 and 14 are the two for level 10. With 14 bought only 11 remains, giving one offer;
  // shownAt 9 differs from level 10, so both are offered; shownAt 10 equals it, so neither is.
  const std::vector<Case> cases = {{"level 10, package 14 bought", 10, 0, 1, 1},
                                   {"level 11", 11, 0, 0, 0},
                                   {"shown at this level", 10, 10, 0, 0},
                                   {"both unbought", 10, 9, 0, 2}};
  int64_t dsid = 6000;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Def::Role r = me()->mRoleInfo;
    r.set_lvl(k.level);
    me()->mRoleInfo = r;
    // Both counters are written for every case, because the role carries over from the previous
    // one and an earlier value would change the result.
    me()->UpdateCounterValue(Def::COUNTER_OPEN_LIMIT_TIME_IS_UI_OPEN, k.shownAt, false);
    me()->UpdateCounterValue(6014, k.bought14, false);
    ScriptMgr::Instance().ScriptDoString("OfferHub.log = ''");
    // Into the other of two towns: the main role's entry runs again.
    const int32_t town = Lobby::Cur() && Lobby::Cur()->SceneIdx() == kOfferTown ? kOfferTown + 1 : kOfferTown;
    auto frames = ChangeScene(town, ++dsid);
    // The index check matters because the previous town's lobby can still be current and already
    // built.
    ASSERT_TRUE(PumpUntil([&] { return Lobby::Cur() && Lobby::Cur()->SceneIdx() == town && Lobby::Cur()->bMainRoleBuiltAlready; }));
    Frames(2);
    // Requests may arrive during the scene change or after it, so both batches are joined before
    // counting.
    for (auto& f : Sync()) frames.push_back(f);
    int sent = 0;
    for (const auto& f : frames) {
      if (f.name != "Msg.SetCounter.Req") continue;
      Msg::SetCounter::Req req;
      ASSERT_TRUE(req.ParseFromString(f.body));
      if (req.type() != Def::COUNTER_OPEN_LIMIT_TIME_CHARGE) continue;  // the town's own counters
      // The clock keeps running after the sync, so the end time may drift a few seconds from
      // 1800003600.
      EXPECT_NEAR(req.num(), 1800000000 + 3600, 5);
      ++sent;
    }
    EXPECT_EQ(sent, k.offers);
    // The script is called once per offered package, so two offers log "offer;offer;".
    std::string want;
    for (int i = 0; i < k.offers; ++i) want += "offer;";
    EXPECT_EQ(ScriptMgr::Instance().GetByPath("OfferHub.log").ToString(), want);
  }
}

}  // namespace
}  // namespace clienttest
