// Damaged scene and word tables from the server, mutated under a fixed seed: each delivery is
// applied or refused; nothing crashes, a refused table leaves its holder as it was, every
// grouped row sits under its own scene exactly once, and every lookup answers.
#include <gtest/gtest.h>

#include <random>

#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneChapter.pb.h"
#include "Cfg/SceneEntrance.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Cfg/WordFilter.pb.h"
#include "data/ServerConfigMgr.h"
#include "data/WordFilterMgr.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneConfRegistry.h"
#include "scene/SceneEventConf.h"
#include "scene/SceneNpcConf.h"
#include "support/Mutate.h"

namespace {

using testsupport::Mutate;

// Gives the address of the table a holder has now, for telling whether a delivery replaced it; the
// pointer is not owned. Types 502 and 503 yield null, and CheckHolders looks at their grouped rows
// instead.
const void* HolderOf(int type) {
  SceneConfMgr& s = SceneConfMgr::Instance();
  switch (type) {
    case 500: return s.mSceneBaseConf.get();
    case 501: return s.mSceneEntrance.get();
    case 504: return s.mSceneChpt.get();
    case 505: return s.mSceneAttrConf.get();
    case 800: return WordFilterMgr::Instance().conf().get();
    default: return nullptr;
  }
}

// What must hold after any delivery, applied or not.
void CheckHolders() {
  for (const auto& [scene, g] : SceneNpcConf::Instance().mNpcBySceneId) {
    EXPECT_EQ(g.scene, scene);
    EXPECT_FALSE(g.npcs.empty());
    for (const auto* r : g.npcs) EXPECT_EQ(r->scene(), scene);
    // Asks only for some row, not this very one, because a mutated table may repeat a serial
    // within a scene.
    for (const auto* r : g.npcs) EXPECT_NE(SceneNpcConf::Instance().GetNPC(scene, r->serial()), nullptr);
  }
  for (const auto& [scene, g] : SceneEventConf::Instance().dicEventForScene) {
    for (const auto* r : g->events) EXPECT_EQ(r->scene(), scene);
  }
  SceneConfMgr& s = SceneConfMgr::Instance();
  // Mixes ids the undamaged scene table has (100 to 102) with ids it lacks. Results are dropped:
  // after a damaged delivery either answer is fine, as long as the call returns.
  for (int idx : {0, 1, 100, 101, 102, 2000}) {
    s.GetSceneConf(idx);
    s.GetSceneAttrByIdx(idx);
    s.GetLobbyByPve(idx);
    s.GetPVEByChapter(idx);
    s.GetChapterReqLevel(idx);
    s.GetSceneConfByCate(idx);
  }
  // The undamaged table has events 2000, 2500, 3000 and 3500, so only the first two may be listed;
  // mutation can produce numbers on either side of the range.
  for (int v : s.GetChanllengeEntranceList()) EXPECT_TRUE(v >= 2000 && v <= 2999) << v;
  WordFilterMgr::Instance().IsFilted("a chat line of some length");
}

TEST(SceneRobustness, MutatedDeliveriesAreAppliedOrRefused) {
  // Comes before any delivery, since SetConfigFromBuffer gets just a type number and bytes and
  // needs the holders to be known.
  RegisterSceneConfHolders();
  Config::SceneBase base;
  for (int i = 0; i < 6; ++i) {
    auto* r = base.add_item();
    r->set_idx(100 + i);
    r->set_name("Stage" + std::to_string(i));
    // Categories alternate between 10 and 11, both described by the attribute table below; its
    // third row, 12, belongs to no scene.
    r->set_cate(10 + i % 2);
    r->set_model("m1;m2");
    r->set_cond_script(i % 2 ? "return 3" : "");
    r->set_recomm_eff(150);
  }
  Config::SceneAttr attr;
  for (int c = 10; c < 13; ++c) {
    auto* r = attr.add_item();
    r->set_cate(c);
    r->set_cd_time(60);
    r->set_res_pass("UIPass");
  }
  Config::SceneChapter chpt;
  for (int i = 0; i < 3; ++i) {
    auto* r = chpt.add_item();
    r->set_idx(1101 + i);
    r->set_res("c" + std::to_string(i));
    // The chapters split the six scenes into pairs, 100-101, 102-103 and 104-105, so lookups that
    // go from scene to chapter have real links to follow.
    r->set_startscene(100 + 2 * i);
    r->set_endscene(101 + 2 * i);
  }
  Config::SceneEntrance ent;
  for (int i = 0; i < 4; ++i) {
    auto* r = ent.add_item();
    r->set_event(2000 + i * 500);
    r->set_scene(100 + i);
    r->set_chapter(1101 + i % 3);
  }
  Config::SceneEvent ev;
  for (int i = 0; i < 8; ++i) {
    auto* r = ev.add_item();
    r->set_idx(i);
    // Eight rows over three scenes give groups of 3, 3 and 2, so grouping has rows of one scene
    // that are not adjacent.
    r->set_scene(100 + i % 3);
    r->set_delay(100 * i);
    r->set_script("x = 1");
  }
  Config::SceneNPC npc;
  for (int i = 0; i < 8; ++i) {
    auto* r = npc.add_item();
    r->set_scene(100 + i % 3);
    r->set_serial(i);
    r->set_level("pl+2");
    r->set_ustate("1,2;3,4");
    r->set_cellx(0.5f);
  }
  Config::WordFilter wf;
  // The empty word is deliberate input: the filter has to cope with it while scanning a line.
  for (const char* w : {"bad", "", "worse"}) wf.add_item()->set_word(w);
  const std::vector<std::pair<int, std::string>> bodies = {
      {500, base.SerializeAsString()},
      {501, ent.SerializeAsString()},
      {502, ev.SerializeAsString()},
      {503, npc.SerializeAsString()},
      {504, chpt.SerializeAsString()},
      {505, attr.SerializeAsString()},
      {800, wf.SerializeAsString()},
  };
  // Starts from well-formed bytes, so damage can reach the tables' contents and not just their
  // framing. The lambda passes on whether a delivery was taken, HolderOf shows the table held, and
  // CheckHolders tests the state left behind.
  testsupport::MutateDeliveries(
      bodies, 18, [](int type, const std::string& b) { return ServerConfigMgr::SetConfigFromBuffer(type, b); },
      HolderOf, CheckHolders);
}

}  // namespace
