/*
 * Checks how tab-separated tables become grouped records for story dialogs, battle lines and lobby
 * greetings, each looked up by id. The loading rules are tested on local NPCDialogConf objects,
 * while one test goes through ConfigMgr and the shared instance. Reports of repeated ids use texts
 * that the fixture puts into GameLang, and the captured console shows which report was made. The
 * last test loads randomly edited tables and checks that ids, groups and the NPC index still
 * agree.
 */
#include "data/NPCDialogConf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "support/LogSink.h"
#include "support/Mutate.h"

namespace {

struct NPCDialogConfTest : ::testing::Test {
  void SetUp() override {
    // Each report of a duplicate gets its own prefix, so a test can tell from the console which
    // one was written.
    GameLang::SetText(836, "dup:");
    GameLang::SetText(837, "dup-last:");
    GameLang::SetText(838, "dup-group:");
  }
  void TearDown() override {
    // The shared instance reads its texts once, so it has to be destroyed along with them;
    // otherwise a later test would still find the dialogs of this one.
    for (const char* n : {"Dialog", "DialogBattle", "DialogLobbyNpc"}) ConfigMgr::Instance().RemoveConfigText(n);
    NPCDialogConf::DestroyInstance();
    LanguageManager::codesTxtDic.clear();
  }
  bool Logged(const std::string& s) const {
    for (const ConsoleLine& l : console.lines)
      if (l.text.find(s) != std::string::npos) return true;
    return false;
  }
  ConsoleCapture console;
};

TEST_F(NPCDialogConfTest, StoryDialogsKeepTheFirstBlockOfAnId) {
  NPCDialogConf conf;
  // Neighbouring rows with the same id form one dialog. The blocks here are 5 with two rows, 7
  // with one usable row, and 5 again. The last block repeats a stored id, so it is dropped, and it
  // is reported as dup-last because the end of the text closes it.
  conf.LoadDlgText(
      "id\tnpc\ttext\tscript\n"
      "5\t0\thello|again\t\n"
      "5\t12\tanswer\tx = 1\r\n"
      "7\t3\tonly\t\n"
      "7\t3\tshort\n"  // three columns: skipped
      "5\t0\tlater\t\n");
  auto d5 = conf.GetDlgByID(5);
  ASSERT_TRUE(d5);
  ASSERT_EQ(d5->arDlg.size(), 2u);
  EXPECT_EQ(d5->id, 5);
  EXPECT_EQ(d5->arDlg[0].text, "hello|again");
  // The side follows from the NPC id in these rows: 0 stands on the left, 12 on the right.
  EXPECT_EQ(d5->arDlg[0].stand_style, eNPCDialogStyle::left_stand);
  EXPECT_EQ(d5->arDlg[1].npc_id, 12);
  EXPECT_EQ(d5->arDlg[1].stand_style, eNPCDialogStyle::right_stand);
  EXPECT_EQ(d5->arDlg[1].script, "x = 1");
  auto d7 = conf.GetDlgByID(7);
  ASSERT_TRUE(d7);
  EXPECT_EQ(d7->arDlg.size(), 1u);
  EXPECT_TRUE(Logged("dup-last:5"));
  EXPECT_FALSE(Logged("dup:"));
  EXPECT_FALSE(conf.GetDlgByID(6));
}

TEST_F(NPCDialogConfTest, DuplicateInsideTheTableIsLoggedWithItsOwnText) {
  NPCDialogConf conf;
  // The blocks run 4, 9, 4, 9. The second block of 4 is closed by the next id and reported with
  // dup, the second block of 9 by the end of the text and reported with dup-last.
  conf.LoadDlgText("h\n4\t0\ta\t\n9\t0\tb\t\n4\t1\tc\t\n9\t0\td\t\n");
  EXPECT_TRUE(Logged("dup:4"));
  EXPECT_TRUE(Logged("dup-last:9"));
  EXPECT_EQ(conf.GetDlgByID(4)->arDlg.at(0).text, "a");
}

TEST_F(NPCDialogConfTest, BattleLinesAndLobbyGreetings) {
  NPCDialogConf conf;
  // Group 30 comes back at the end with NPC 103. That block is dropped as a whole, so it adds
  // neither a line to the group nor an entry to the id list of 103.
  conf.LoadBattleDlgText(
      "h\n"
      "30\t-\t101\t2\t0.3\tfirst\t1.5\tsnd\t0.8\t1.1\t4\n"
      "30\t-\t101\t1\t0.3\tsecond\t2\t\t1\t1\t0\n"
      "31\t-\t102\t1\tx\tbad prob\t1\t\t1\t1\n"  // ten columns: skipped
      "31\t-\t102\t1\tx\tother\t1\t\t1\t1\t0\n"
      "32\t-\t101\t1\t1\tthird\t1\t\t1\t1\t0\n"
      "30\t-\t103\t1\t1\tdropped\t1\t\t1\t1\t0\n");
  auto g = conf.GetBattleDlgByID(30);
  ASSERT_TRUE(g);
  ASSERT_EQ(g->lstNode.size(), 2u);
  const NPCBattleDlgNode& n = g->lstNode[0];
  EXPECT_EQ(n.npcidx, 101);
  EXPECT_EQ(n.bgtype, 2);
  EXPECT_FLOAT_EQ(n.prob, 0.3f);
  EXPECT_EQ(n.text, "first");
  EXPECT_FLOAT_EQ(n.texttime, 1.5f);
  EXPECT_EQ(n.audio, "snd");
  EXPECT_FLOAT_EQ(n.audiov, 0.8f);
  EXPECT_FLOAT_EQ(n.audiop, 1.1f);
  EXPECT_EQ(n.audioch, 4);
  // The probability of this row is the text x, which reads as 0 instead of making the row invalid.
  EXPECT_FLOAT_EQ(conf.GetBattleDlgByID(31)->lstNode.at(0).prob, 0.0f);
  EXPECT_EQ(conf.GetBattleDlgByID(31)->lstNode.size(), 1u);
  EXPECT_TRUE(Logged("dup-group:30"));
  // An NPC that speaks twice in one group names it once, in load order.
  EXPECT_EQ(conf.GetBattleDlgIDListByNPCID(101), (std::vector<int32_t>{30, 32}));
  EXPECT_TRUE(conf.GetBattleDlgIDListByNPCID(103).empty());

  conf.LoadLobbyDlgText(
      "h\n"
      "909004\t-\t0\thi|there\t2\tvoice\t0.5\t1\tshop\n"
      "909005\t-\t7\tshort\t2\tvoice\t0.5\t1\n");  // eight columns: skipped
  auto l = conf.GetLobbyDlgByID(909004);
  ASSERT_TRUE(l);
  ASSERT_EQ(l->arDlg.size(), 1u);
  EXPECT_EQ(l->arDlg[0].text, "hi|there");
  EXPECT_EQ(l->arDlg[0].audio, "voice");
  EXPECT_EQ(l->arDlg[0].otherBtn, "shop");
  EXPECT_EQ(l->arDlg[0].stand_style, eNPCDialogStyle::left_stand);
  EXPECT_FALSE(conf.GetLobbyDlgByID(909005));
}

TEST_F(NPCDialogConfTest, InstanceReadsTheConfigurationTextsOnce) {
  ConfigMgr::Instance().SetConfigText("Dialog", "h\n3\t0\tx\t\n");
  NPCDialogConf& conf = NPCDialogConf::Instance();
  EXPECT_TRUE(conf.GetDlgByID(3));
  EXPECT_TRUE(conf.mapBattleDlgs.empty());  // missing text: empty, no failure
  // Replacing the text after the instance exists changes nothing: id 3 stays and id 4 never
  // appears.
  ConfigMgr::Instance().SetConfigText("Dialog", "h\n4\t0\tx\t\n");
  EXPECT_TRUE(NPCDialogConf::Instance().GetDlgByID(3));
  EXPECT_FALSE(NPCDialogConf::Instance().GetDlgByID(4));
}

// Mutated tables never crash the reader, every stored list and group is non-empty and
// keeps its id, and the id list of an NPC names each group once.
TEST_F(NPCDialogConfTest, MutatedTablesStayConsistent) {
  const std::string dlg = "h\n5\t0\ta|b\tx=1\n5\t2\tc\t\n7\t3\td\t\n";
  const std::string battle = "h\n30\t-\t101\t2\t0.3\tfirst\t1.5\tsnd\t0.8\t1.1\t4\n30\t-\t101\t1\t0.7\ts\t2\t\t1\t1\t0\n";
  const std::string lobby = "h\n909004\t-\t0\thi|there\t2\tvoice\t0.5\t1\tshop\n";
  std::mt19937 rng(3611);
  for (int i = 0; i < 600; ++i) {
    // A fresh object for each round keeps groups of earlier rounds from hiding a fault or counting
    // as duplicates.
    NPCDialogConf conf;
    conf.LoadDlgText(testsupport::Mutate(dlg, rng));
    conf.LoadBattleDlgText(testsupport::Mutate(battle, rng));
    conf.LoadLobbyDlgText(testsupport::Mutate(lobby, rng));
    for (const auto& [id, l] : conf.mapDlgs) {
      ASSERT_FALSE(l->arDlg.empty());
      EXPECT_EQ(l->id, id);
    }
    for (const auto& [id, g] : conf.mapBattleDlgs) {
      ASSERT_FALSE(g->lstNode.empty());
      for (const NPCBattleDlgNode& n : g->lstNode) EXPECT_EQ(n.idx, id);
      // In the unedited table NPC 101 speaks twice in group 30, so an index that added the id for
      // each line would give a count of 2 here.
      std::vector<int32_t> ids = conf.GetBattleDlgIDListByNPCID(g->lstNode[0].npcidx);
      EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1);
    }
    for (const auto& [id, l] : conf.mapLobbyDlgs) ASSERT_FALSE(l->arDlg.empty());
  }
}

}  // namespace
