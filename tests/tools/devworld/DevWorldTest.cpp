// The dev world's text files: the source tree's world reads, each kind of fault is named with
// its file (and line and column inside a file), the options pick the folders, and the build's
// check fails on a planted fault.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Cfg/ItemCard.pb.h"
#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "DevServers.h"
#include "World.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using devservers::Options;
using devservers::World;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary | std::ios::trunc) << text; }

// The line (from 1) of the first line of the text that holds what.
int LineOf(const std::string& text, const std::string& what) {
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    if (line.find(what) != std::string::npos) return n;
  return 0;
}

class DevWorld : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(World::SourceDir(), dir / "world", fs::copy_options::recursive); }
  fs::path World_() const { return dir / "world"; }
  std::vector<std::string> Load() {
    std::vector<std::string> errors;
    World::Load(World_(), errors);
    return errors;
  }
  TempDir dir{"devworld"};
};

TEST_F(DevWorld, TheSourceTreesWorldReadsWithoutAFault) {
  std::vector<std::string> errors;
  World::Load(World::SourceDir(), errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_NO_THROW(World::Shared(World::SourceDir()));
}

// Each fault, planted in a copy of the world: exactly one line, naming the file (and where in it).
TEST_F(DevWorld, EachFaultIsOneLineWithItsFileAndPlace) {
  struct Case {
    const char* what;
    const char* file;     // under the world folder
    std::string content;  // "" with remove: the file or folder goes
    bool remove;
    std::string expect;   // after "<world>/"
  };
  const std::string itemBase = ReadText(World::SourceDir() / "base/ItemBase.txtpb");
  const int nameLine = LineOf(itemBase, "name:");
  std::string misnamed = itemBase, mistyped = itemBase;
  misnamed.replace(misnamed.find("name:"), 5, "nmae:");
  mistyped.replace(mistyped.find("idx: "), 5, "idx: \"one\" #");
  const int idxLine = LineOf(itemBase, "idx: ");
  const std::string row = "item {\n  idx: 1\n}\n";
  // The column is the parser's: the token after a wrong name, the wrong value itself.
  const Case cases[] = {
      {"a field name no schema has", "base/ItemBase.txtpb", misnamed, false,
       "base/ItemBase.txtpb:" + std::to_string(nameLine) + ":7: Message type \"Config.ItemBase.Item\" has no field named \"nmae\"."},
      {"a value of the wrong kind", "base/ItemBase.txtpb", mistyped, false,
       "base/ItemBase.txtpb:" + std::to_string(idxLine) + ":8: Expected integer, got: \"one\""},
      {"an escape that is not UTF-8", "base/ItemBase.txtpb", "item {\n  name: \"\\377\"\n}\n", false,
       "base/ItemBase.txtpb: a string holds bytes that are not UTF-8"},
      {"a table of no message", "base/Nothing.txtpb", row, false,
       "base/Nothing.txtpb: Config.Nothing is no table the client lists: name the type, Nothing.<type>.txtpb"},
      {"a message of no listed type, unnamed", "base/ItemCard.txtpb", row, false,
       "base/ItemCard.txtpb: Config.ItemCard is no table the client lists: name the type, ItemCard.<type>.txtpb"},
      {"a type another message has", "base/ItemBase.219.txtpb", row, false,
       "base/ItemBase.219.txtpb: type 219 is Config.ItemExp, not Config.ItemBase"},
      {"a type that is no number", "base/ItemExp.x1.txtpb", row, false, "base/ItemExp.x1.txtpb: \"x1\" is not a table type"},
      {"a named message of no schema", "base/Nothing.5.txtpb", row, false,
       "base/Nothing.5.txtpb: no schema has the message Config.Nothing"},
      {"another extension", "base/ItemExp.txt", row, false,
       "base/ItemExp.txt: not a table file: a world file is <Table>.txtpb or <Table>.<type>.txtpb"},
      {"a second file of one type", "base/ItemBase.220.txtpb", row, false,
       "base/ItemBase.txtpb: a second file of type 220 in the folder"},
      {"a folder of no feature", "bogus", "", false, "bogus: not a folder of the world's list (World.cpp)"},
      {"a folder of the list gone", "town", "", true, "town: a folder of the world's list is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(World_());
    fs::copy(World::SourceDir(), World_(), fs::copy_options::recursive);
    const fs::path p = World_() / c.file;
    if (c.remove)
      fs::remove_all(p);
    else if (c.content.empty())
      fs::create_directories(p);
    else
      WriteText(p, c.content);
    const std::vector<std::string> errors = Load();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (World_() / c.expect).string());
  }
}

// A message the client lists for no type, or for several, is read under the type its file names.
TEST_F(DevWorld, ANamedTypeIsReadUnderThatType) {
  Config::ItemCard cards;
  cards.add_item()->set_idx(42);
  WriteText(World_() / "base/ItemCard.203.txtpb", "item {\n  idx: 42\n}\n");
  std::vector<std::string> errors;
  const World w = World::Load(World_(), errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(w.Rows(Options(), 203), cards.SerializeAsString());
  EXPECT_EQ(w.Rows(Options(), 202), "");
}

// A folder's rows go out only when its options hold: the level's attributes replace the login's,
// and its monsters hit harder with the strong variant.
TEST_F(DevWorld, TheOptionsPickTheFolders) {
  std::shared_ptr<const World> w = World::Shared(World::SourceDir());
  Options plain, level, strong;
  level.bPVELevel = true;
  strong.bPVELevel = strong.bStrongMonsters = true;
  Config::RoleAttr attr;
  ASSERT_TRUE(attr.ParseFromString(w->Rows(plain, 400)));
  ASSERT_EQ(attr.item_size(), 1);
  EXPECT_EQ(attr.item(0).hp(), 1000);
  ASSERT_TRUE(attr.ParseFromString(w->Rows(level, 400)));
  ASSERT_EQ(attr.item_size(), 2);
  EXPECT_EQ(attr.item(0).hp(), 300);
  EXPECT_EQ(attr.item(1).hp(), 600);
  Config::RoleAttrCalc weak, hard;
  ASSERT_TRUE(weak.ParseFromString(w->Rows(level, 403)));
  ASSERT_TRUE(hard.ParseFromString(w->Rows(strong, 403)));
  ASSERT_EQ(weak.item_size(), hard.item_size());
  ASSERT_GE(weak.item_size(), 1);
  EXPECT_FLOAT_EQ(weak.item(0).behitc(), 5.0f);
  EXPECT_FLOAT_EQ(hard.item(0).behitc(), 0.05f);
}

// Random damage to a world file: the reading never crashes; a damaged file either reads or is
// named in every fault line, and adds no rows then (the other folders' rows stay).
TEST_F(DevWorld, DamagedFilesAreNamedAndLeftOut) {
  const fs::path file = World_() / "base.level/SceneEvent.txtpb";
  const std::string good = ReadText(file);
  Options level;
  level.bPVELevel = true;
  // The level's scene events the other folders hold, which a faulty file leaves alone.
  fs::remove(file);
  std::vector<std::string> gone;
  const std::string others = World::Load(World_(), gone).Rows(level, 502);
  ASSERT_TRUE(gone.empty());
  std::mt19937 rng(20270101);
  for (int round = 0; round < 300; ++round) {
    std::string text = good;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const size_t at = rng() % text.size();
      switch (rng() % 3) {
        case 0: text[at] = static_cast<char>(rng() % 256); break;
        case 1: text.erase(at, 1 + rng() % 8); break;
        default: text.insert(at, 1, static_cast<char>(rng() % 256)); break;
      }
    }
    WriteText(file, text);
    std::vector<std::string> errors;
    const World w = World::Load(World_(), errors);
    for (const std::string& e : errors) EXPECT_EQ(e.rfind(file.string() + ":", 0), 0u) << e;
    Config::SceneEvent rows;
    if (!errors.empty()) {
      EXPECT_EQ(w.Rows(level, 502), others) << round;
    } else {
      EXPECT_TRUE(rows.ParseFromString(w.Rows(level, 502))) << round;
    }
  }
}

testsupport::CommandRun Check(const fs::path& dir) {
  return testsupport::RunCommand(std::string(DEVWORLD_CHECK_EXE) + " " + dir.string() + " 2>&1");
}

// The build's step: quiet and 0 on the source world, 1 with the file and line of a planted fault.
TEST_F(DevWorld, TheBuildsCheckFailsOnAPlantedFieldWithItsFileAndLine) {
  const testsupport::CommandRun clean = Check(World::SourceDir());
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "");
  const fs::path file = World_() / "base/ItemExp.txtpb";
  std::string text = ReadText(file);
  const int line = LineOf(text, "exp:");
  text.replace(text.find("exp:"), 4, "xp:");
  WriteText(file, text);
  const testsupport::CommandRun bad = Check(World_());
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find(file.string() + ":" + std::to_string(line) + ":5: "), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("no field named \"xp\""), std::string::npos) << bad.out;
}

}  // namespace
