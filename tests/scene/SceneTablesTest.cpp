// The scene holders' lookups and regrouping, the word filter, and the wire forms of the
// table family that the holders depend on (golden bytes).
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "Cfg/CounterVIP.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneEntrance.pb.h"
#include "Cfg/WordFilter.pb.h"
#include "core/def/RecordParser.h"
#include "data/GameLang.h"
#include "data/WordFilterMgr.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneEventConf.h"
#include "scene/SceneNpcConf.h"
#include "support/Mutate.h"

namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(char(c));
  return s;
}

class SceneConfMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto base = std::make_shared<Config::SceneBase>();
    // idx, cate, rolelv_limit; 205 twice (the first wins), 201 after 203.
    for (auto [idx, cate, lv] : {std::tuple{203, 10, 3}, {201, 10, 1}, {205, 10, 5}, {205, 11, 99}, {301, 11, 20}}) {
      auto* r = base->add_item();
      r->set_idx(idx);
      r->set_cate(cate);
      r->set_rolelv_limit(lv);
    }
    auto attr = std::make_shared<Config::SceneAttr>();
    for (auto [cate, ticket, roles] : {std::tuple{10, 2, 1}, {11, 0, 3}, {10, 0, 5}}) {
      auto* r = attr->add_item();
      r->set_cate(cate);
      r->set_ticket_cond(ticket);
      r->set_role_max(roles);
    }
    auto chpt = std::make_shared<Config::SceneChapter>();
    // Chapters 1 and 2 overlap at 205; chapter 3 starts at a scene without row.
    for (auto [idx, type, serial, lo, hi] :
         {std::tuple{1, 10, 1, 201, 205}, {2, 12, 1, 205, 301}, {3, 12, 2, 400, 410}}) {
      auto* r = chpt->add_item();
      r->set_idx(idx);
      r->set_type(type);
      r->set_serial(serial);
      r->set_startscene(lo);
      r->set_endscene(hi);
    }
    auto ent = std::make_shared<Config::SceneEntrance>();
    // event, scene, chapter, lobby
    for (auto [ev, scene, chapter, lobby] : {std::tuple{3100, 203, 0, 90}, {2500, 0, 2, 91}, {3100, 201, 0, 92},
                                             {2000, 0, 0, 93}, {2999, 0, 7, 94}, {3000, 0, 1, 95}}) {
      auto* r = ent->add_item();
      r->set_event(ev);
      r->set_scene(scene);
      r->set_chapter(chapter);
      r->set_lobby(lobby);
    }
    s.mSceneBaseConf = base;
    s.mSceneAttrConf = attr;
    s.mSceneChpt = chpt;
    s.mSceneEntrance = ent;
  }
  SceneConfMgr s;
};

TEST_F(SceneConfMgrTest, LookupsTakeTheFirstMatchInTableOrder) {
  ASSERT_TRUE(s.data_complete());
  EXPECT_EQ(s.GetSceneConf(205)->cate(), 10);
  EXPECT_EQ(s.GetSceneConf(999), nullptr);
  EXPECT_EQ(s.GetSceneAttr(10)->ticket_cond(), 2);
  EXPECT_EQ(s.GetSceneAttrByIdx(301)->role_max(), 3);
  EXPECT_EQ(s.GetSceneAttrByIdx(999), nullptr);
  const struct {
    int cate;
    bool ticket, multi;
  } cats[] = {{10, true, false}, {11, false, true}, {12, false, false}};
  for (const auto& c : cats) {
    EXPECT_EQ(s.CheckSceneNeedTicket(c.cate), c.ticket) << c.cate;
    EXPECT_EQ(s.CheckPVEMultiplayer(c.cate), c.multi) << c.cate;
  }
  std::vector<int> byCate;
  for (const auto* r : s.GetSceneConfByCate(10)) byCate.push_back(r->idx());
  EXPECT_EQ(byCate, (std::vector<int>{201, 203, 205}));
  EXPECT_EQ(s.GetSceneGroup(1), nullptr);
  EXPECT_EQ(s.GetASceneForGroup(1), nullptr);
}

TEST_F(SceneConfMgrTest, ChaptersAndEntrances) {
  // A scene in two ranges belongs to the first; both list it.
  EXPECT_EQ(s.GetChapterByPVE(205)->idx(), 1);
  EXPECT_EQ(s.GetChapterByPVE(300)->idx(), 2);
  EXPECT_EQ(s.GetChapterByPVE(500), nullptr);
  auto idxs = [](const std::vector<const SceneConfMgr::SceneRow*>& v) {
    std::vector<int> out;
    for (const auto* r : v) out.push_back(r->idx());
    return out;
  };
  EXPECT_EQ(idxs(s.GetPVEByChapter(1)), (std::vector<int>{203, 201, 205, 205}));
  EXPECT_EQ(idxs(s.GetPVEByChapter(2)), (std::vector<int>{205, 205, 301}));
  EXPECT_TRUE(s.GetPVEByChapter(9).empty());
  EXPECT_EQ(s.GetChapterBySerial(12, 2)->idx(), 3);
  EXPECT_EQ(s.GetChapterBySerial(10, 2), nullptr);
  const struct {
    int chapter, level;
  } levels[] = {{1, 1}, {2, 5}, {3, 0}, {9, 0}};
  for (const auto& l : levels) EXPECT_EQ(s.GetChapterReqLevel(l.chapter), l.level) << l.chapter;
  EXPECT_EQ(s.GetAllChapters().size(), 3u);

  // Entrance of a scene: its own row, else the row of its chapter, else none.
  const struct {
    int scene, lobby;
  } towns[] = {{203, 90}, {201, 92}, {205, 95}, {301, 91}, {405, 0}, {999, 0}};
  for (const auto& t : towns) EXPECT_EQ(s.GetLobbyByPve(t.scene), t.lobby) << t.scene;
  EXPECT_EQ(s.GetPveByEntrance(3100).size(), 2u);
  EXPECT_EQ(s.GetPveByEntrance(3100)[1]->scene(), 201);
  EXPECT_EQ(s.GetChanllengeEntranceList(), (std::vector<int32_t>{2000, 2500, 2999}));
  // Chapters named by entrance rows and known: 2 and 1 (7 is unknown); the argument does not narrow.
  std::vector<int> named;
  for (const auto* c : s.GetChapterByEntrance(12345)) named.push_back(c->idx());
  EXPECT_EQ(named, (std::vector<int>{2, 1}));
}

TEST_F(SceneConfMgrTest, ChallengeScenesAndDifficulty) {
  // Through the process-wide holder; scene 301's entrance (through chapter 2) is 2500.
  SceneConfMgr& g = SceneConfMgr::Instance();
  const auto savedChpt = g.mSceneChpt;
  const auto savedEnt = g.mSceneEntrance;
  g.mSceneChpt = s.mSceneChpt;
  g.mSceneEntrance = s.mSceneEntrance;
  const struct {
    int scene;
    SceneVals::SceneType type;
  } kinds[] = {{301, SceneVals::ST_CHANLLENGE}, {203, SceneVals::ST_NORMAL}, {999, SceneVals::ST_NORMAL}};
  for (const auto& k : kinds) {
    EXPECT_EQ(SceneVals::GetSceneType(k.scene), k.type) << k.scene;
    EXPECT_EQ(SceneVals::GetNextLvId(k.scene), k.type == SceneVals::ST_CHANLLENGE ? 1 : 0) << k.scene;
  }
  g.mSceneChpt = savedChpt;
  g.mSceneEntrance = savedEnt;

  for (int n : {930, 931, 932, 933}) GameLang::SetText(n, "T" + std::to_string(n));
  const struct {
    int d;
    const char* text;
    engine::Color color;
  } levels[] = {{1, "T930", {0, 1, 96 / 255.0f, 1}}, {2, "T931", {0, 1, 1, 1}}, {3, "T932", {1, 0, 1, 1}},
                {0, "T933", {1, 1, 1, 1}},         {4, "T933", {1, 1, 1, 1}}};
  for (const auto& l : levels) {
    EXPECT_EQ(SceneConfMgr::SceneDifficultyToString(l.d), l.text) << l.d;
    EXPECT_EQ(SceneConfMgr::SceneDifficultyToColor(l.d), l.color) << l.d;
  }
}

TEST(SceneConfMgrEmpty, LookupsBeforeTheTablesFindNothing) {
  SceneConfMgr s;
  EXPECT_FALSE(s.data_complete());
  EXPECT_EQ(s.GetSceneConf(1), nullptr);
  EXPECT_EQ(s.GetSceneAttrByIdx(1), nullptr);
  EXPECT_EQ(s.GetEntranceByPve(1), nullptr);
  EXPECT_EQ(s.GetLobbyByPve(1), 0);
  EXPECT_TRUE(s.GetSceneConfByCate(1).empty());
  EXPECT_TRUE(s.GetChanllengeEntranceList().empty());
  EXPECT_TRUE(s.GetAllChapters().empty());
}

TEST(ScenePlacementHolders, RowsRegroupByScenePerDeliveryInTableOrder) {
  auto npc = std::make_shared<Config::SceneNPC>();
  // scene, serial, group; scene 10's rows are not adjacent and repeat serial 1.
  for (auto [scene, serial, group] : {std::tuple{10, 1, 0}, {20, 1, 99}, {10, 2, 5}, {10, 1, 5}}) {
    auto* r = npc->add_item();
    r->set_scene(scene);
    r->set_serial(serial);
    r->set_group_id(group);
    r->set_idx(npc->item_size());
  }
  SceneNpcConf n;
  EXPECT_FALSE(n.data_complete());
  n.SetConfig(npc);
  EXPECT_TRUE(n.data_complete());
  ASSERT_NE(n.GetSceneNPCConf(10), nullptr);
  std::vector<int> order;
  for (const auto* r : n.GetSceneNPCConf(10)->npcs) order.push_back(r->idx());
  EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(n.GetNPC(10, 1)->idx(), 1);
  EXPECT_EQ(n.GetNPC(10, 9), nullptr);
  EXPECT_EQ(n.GetNPCGroup(10, 5)->size(), 2u);
  ASSERT_TRUE(n.GetNPCGroup(10, 7).has_value());
  EXPECT_TRUE(n.GetNPCGroup(10, 7)->empty());
  EXPECT_FALSE(n.GetNPCGroup(30, 0).has_value());
  // A later delivery replaces everything.
  auto only = std::make_shared<Config::SceneNPC>();
  only->add_item()->set_scene(30);
  n.SetConfig(only);
  EXPECT_EQ(n.GetSceneNPCConf(10), nullptr);
  EXPECT_NE(n.GetSceneNPCConf(30), nullptr);

  auto ev = std::make_shared<Config::SceneEvent>();
  for (int scene : {5, 6, 5}) {
    auto* r = ev->add_item();
    r->set_scene(scene);
    r->set_idx(ev->item_size());
  }
  SceneEventConf e;
  EXPECT_FALSE(e.data_complete());
  e.SetConfig(ev);
  ASSERT_NE(e.GetByScene(5), nullptr);
  EXPECT_EQ(e.GetByScene(5)->events.size(), 2u);
  EXPECT_EQ(e.GetByScene(5)->events[1]->idx(), 3);
  EXPECT_EQ(e.GetByScene(7), nullptr);
  e.SetConfig(std::make_shared<Config::SceneEvent>());
  EXPECT_FALSE(e.data_complete());
}

TEST(WordFilter, ExactCaseSensitiveSubstringAndEmptyWordsIgnored) {
  WordFilterMgr w;
  EXPECT_FALSE(w.IsFilted("anything"));  // no table yet
  auto t = std::make_shared<Config::WordFilter>();
  w.SetConf(t);
  EXPECT_FALSE(w.IsFilted("anything"));  // empty table
  for (const char* word : {"", "kill", "坏人"}) t->add_item()->set_word(word);
  w.SetConf(t);
  const struct {
    const char* text;
    bool filtered;
  } cases[] = {
      {"skillful", true},   {"kill", true},    {"KILL", false}, {"Kill", false}, {"ki ll", false},
      {"我是坏人吗", true}, {"", false},       {"hello", false},
  };
  for (const auto& c : cases) EXPECT_EQ(w.IsFilted(c.text), c.filtered) << c.text;
}

// Words that share prefixes, overlap or sit inside one another: a miss on one path must still
// find a word that starts later or ends inside it.
TEST(WordFilter, OverlappingAndNestedWords) {
  WordFilterMgr w;
  auto t = std::make_shared<Config::WordFilter>();
  for (const char* word : {"he", "she", "hers", "abcd", "bc", "xyzzy", "zz", "aab", "\xE5\x9D\x8F"}) t->add_item()->set_word(word);
  w.SetConf(t);
  const struct {
    const char* text;
    bool filtered;
  } cases[] = {
      {"ushers", true},  {"h e", false},    {"abc", true},      {"abxd", false},  {"xyz", false},
      {"xyzz", true},    {"aaab", true},    {"aa b", false},    {"ab", false},    {"Hers", false},
      {"HE", false},     {"\xE5\x9D", false}, {"x\xE5\x9D\x8Fy", true}, {"\xE5\xE5\x9D\x8F", true},
      {"b", false},      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(w.IsFilted(c.text), c.filtered) << c.text;
  w.SetConf(std::make_shared<Config::WordFilter>());
  EXPECT_FALSE(w.IsFilted("ushers"));  // a new table replaces the old one whole
  w.SetConf(nullptr);
  EXPECT_FALSE(w.data_complete());
  EXPECT_FALSE(w.IsFilted("ushers"));
}

// Random tables over a small alphabet (many shared prefixes and overlaps, bytes with the top
// bit set and NUL among them) and mutated texts, against the word-by-word search.
TEST(WordFilter, AgreesWithSearchingEachWord) {
  std::mt19937 rng(20261227);
  const std::string alphabet = std::string("abcA\x80\xFF") + '\0';
  auto randomWord = [&](size_t maxLen) {
    std::string s(rng() % (maxLen + 1), 'a');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 200; ++round) {
    auto t = std::make_shared<Config::WordFilter>();
    const int nWords = 1 + int(rng() % 12);
    for (int i = 0; i < nWords; ++i) t->add_item()->set_word(randomWord(5));
    WordFilterMgr w;
    w.SetConf(t);
    for (int i = 0; i < 50; ++i) {
      std::string text = randomWord(24);
      if (i % 2) {  // a word of the table planted, then perhaps broken
        const std::string& word = t->item(int(rng() % t->item_size())).word();
        text.insert(text.empty() ? 0 : rng() % text.size(), word);
        text = testsupport::Mutate(text, rng);
      }
      bool expected = false;
      for (const auto& row : t->item()) expected = expected || (!row.word().empty() && text.find(row.word()) != std::string::npos);
      ASSERT_EQ(w.IsFilted(text), expected) << "round " << round << " text " << testing::PrintToString(text);
    }
  }
}

// Golden bytes of the table family's wire form, read by the one parse every table goes through.
TEST(TableWireForm, GoldenBytes) {
  // An empty row record is kept in its place and writes back the same two bytes.
  Config::SceneEntrance t;
  ASSERT_TRUE(RecordParser::ParseFrom(t, Bytes({0x0A, 0x02, 0x08, 0x05, 0x0A, 0x00, 0x0A, 0x02, 0x08, 0x06})));
  ASSERT_EQ(t.item_size(), 3);
  EXPECT_EQ(t.item(1).event(), 0);
  EXPECT_EQ(t.item(2).event(), 6);
  EXPECT_EQ(t.SerializeAsString(), Bytes({0x0A, 0x02, 0x08, 0x05, 0x0A, 0x00, 0x0A, 0x02, 0x08, 0x06}));

  // An undeclared number (5, varint) and a declared one with the wrong wire type (1 as a
  // fixed32) are skipped and do not survive; a singular field twice takes the later value.
  Config::SceneEntrance u;
  ASSERT_TRUE(RecordParser::ParseFrom(u, Bytes({0x0A, 0x0B, 0x28, 0x07, 0x0D, 1, 2, 3, 4, 0x10, 0x03, 0x10, 0x09})));
  ASSERT_EQ(u.item_size(), 1);
  EXPECT_EQ(u.item(0).event(), 0);
  EXPECT_EQ(u.item(0).scene(), 9);
  EXPECT_EQ(u.SerializeAsString(), Bytes({0x0A, 0x02, 0x10, 0x09}));

  // Tags of numbers above 15 take two bytes: vip_30 (49) 0x88 0x03, vip_29 (39) 0xB8 0x02,
  // vip_0 (10) one byte; a scene's first_idx (28) 0xE0 0x01; a negative int32 takes 10 bytes.
  const struct {
    const char* what;
    std::string bytes, want;
  } tags[] = {
      {"vip_30", [] { Config::CounterVIP::Item r; r.set_vip_30(1); return r.SerializeAsString(); }(), Bytes({0x88, 0x03, 0x01})},
      {"vip_29", [] { Config::CounterVIP::Item r; r.set_vip_29(1); return r.SerializeAsString(); }(), Bytes({0xB8, 0x02, 0x01})},
      {"vip_0", [] { Config::CounterVIP::Item r; r.set_vip_0(1); return r.SerializeAsString(); }(), Bytes({0x50, 0x01})},
      {"first_idx", [] { Config::SceneBase::Item r; r.set_first_idx(2); return r.SerializeAsString(); }(), Bytes({0xE0, 0x01, 0x02})},
      {"negative", [] { Config::SceneBase::Item r; r.set_type(-1); return r.SerializeAsString(); }(),
       Bytes({0x20, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
  };
  for (const auto& c : tags) EXPECT_EQ(c.bytes, c.want) << c.what;

  // Zero bytes are a table without rows; rows keep their order, and a repeated key stays twice.
  Config::SceneEntrance none;
  ASSERT_TRUE(RecordParser::ParseFrom(none, ""));
  EXPECT_EQ(none.item_size(), 0);
  Config::SceneEntrance twice, swapped;
  ASSERT_TRUE(RecordParser::ParseFrom(twice, Bytes({0x0A, 0x04, 0x08, 0x05, 0x10, 0x01, 0x0A, 0x04, 0x08, 0x05, 0x10, 0x02})));
  ASSERT_EQ(twice.item_size(), 2);
  EXPECT_EQ(twice.item(1).scene(), 2);
  ASSERT_TRUE(RecordParser::ParseFrom(swapped, Bytes({0x0A, 0x04, 0x08, 0x05, 0x10, 0x02, 0x0A, 0x04, 0x08, 0x05, 0x10, 0x01})));
  EXPECT_FALSE(google::protobuf::util::MessageDifferencer::Equals(twice, swapped));
  // A copy shares no row with its source.
  Config::SceneEntrance copy = twice;
  copy.mutable_item(0)->set_scene(9);
  EXPECT_EQ(twice.item(0).scene(), 1);

  // A value under 40 to 48 of a VIP row is no field: dropped.
  Config::CounterVIP::Item v;
  ASSERT_TRUE(RecordParser::ParseFrom(v, Bytes({0xC0, 0x02, 0x05})));  // number 40
  EXPECT_EQ(v.vip_30(), 0);
  EXPECT_EQ(v.SerializeAsString(), "");
}

}  // namespace
