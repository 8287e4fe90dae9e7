// The update tools: the file list written from an update folder and a delete folder (and
// the template it keeps), read back by the client's hot update from the loopback update
// server; damaged templates; and the added or changed files between two build trees.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "DevServers.h"
#include "DirectoryDiffTool.h"
#include "ParseAutoUpdateXml.h"
#include "core/ClientSettings.h"
#include "data/EnginePlatformUtils.h"
#include "login/LoginFeedback.h"
#include "login/ResUpdate.h"
#include "platform/engine/Engine.h"
#include "support/Mutate.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Drives the two update tools on folders in a temporary directory. PatchListTest lays out a
// template, bundles to publish and one to delete, lets LoadAndWriteXml turn them into patch.xml,
// and in one test serves that list from a loopback server to the client's ResUpdate. The
// DirectoryDiff tests need no engine: they make a session from two trees, run the check on it and
// read the paths back from the same session. The fixture touches process-wide state (the tool's
// instance, the base URL override, the client flags), so SetUp points the tool at the test's own
// folder and TearDown clears the other two.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces a file that is already there, which the tests use to plant a new template or older
// contents over the last ones.
void Put(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
}

// The file and filedelete entries are leftovers that a written list must not keep, while the flags
// element must come through unchanged.
constexpr const char* kTemplate =
    R"(<?xml version="1.0"?><patches><file name="stale.bytes" md5="0" length="1"/>)"
    R"(<flags dev="1" full="0"/><filedelete name="gone.bytes"/></patches>)";

// A data folder with the tool's template, two bundles to publish and one to delete.
class PatchListTest : public ::testing::Test {
 protected:
  // The engine's initialiser calls Options(), which reads appData, so root and appData have to be
  // declared before eng.
  PatchListTest() : appData(root / "app"), data(root / "data"), eng(Options()) {}
  engine::EngineOptions Options() {
    fs::create_directories(appData);
    engine::EngineOptions o;
    o.app.persistentDataPath = appData.string();
    return o;
  }
  void SetUp() override {
    LoginFeedback::Clear();
    Put(Res() / "patch.txt", kTemplate);
    // A marker, not a list: a test that expects a refusal can tell by it that the output was not
    // touched.
    Put(Res() / "patch.xml", "previous");
    Put(Res() / "update" / "ui.bytes", "ui bundle");
    Put(Res() / "update" / "conf.bytes", "configuration bundle!");
    // This file and the one in deep are there to be left out: one has the wrong ending, the other
    // lies below the folder.
    Put(Res() / "update" / "notes.txt", "not a bundle");
    Put(Res() / "update" / "deep" / "x.bytes", "below the folder");
    Put(Res() / "delete" / "old.bytes", "o");
    // The instance outlives a test but each test has its own temporary folder, so the path is set
    // anew each time.
    tool().sDataPath = data.string();
  }
  // The override and the flags are static and would reach the tests that follow. The servers stop
  // here, while the engine and the folders still exist.
  void TearDown() override {
    ResUpdate::sBaseUrlOverride.clear();
    ClientSettings::mFlags = FunctionParamSet();
    if (servers) servers->Stop();
  }
  fs::path Res() const { return data / "Resources" / "AutoUpdateToolRes"; }
  static ParseAutoUpdateXml& tool() { return ParseAutoUpdateXml::Instance(); }
  std::string Output() const { return ReadAll(Res() / "patch.xml"); }

  // Runs the client's list reading and download against the update server until done.
  ResUpdate& RunClientUpdate() {
    ResUpdate* ru = eng.CreateGameObject("UIAutoUpdate")->AddComponent<ResUpdate>();
    // The list has to be read before anything can be downloaded from it, so the first routine runs
    // to its end, or to the time limit, before the second starts.
    for (auto routine : {&ResUpdate::crGetUpdateInfo, &ResUpdate::crDoUpdate}) {
      auto h = ru->StartCoroutine((ru->*routine)());
      // The limit is in engine time: 30 s in steps of 0.05 s is about 600 steps. The short real
      // sleep in each gives the server time to answer, about half a second in all, since stepping
      // the engine does not wait for the network.
      for (float t = 0; h.IsRunning() && t < 30; t += 0.05f) {
        eng.Step(0.05f);
        std::this_thread::sleep_for(std::chrono::microseconds(800));
      }
      EXPECT_FALSE(h.IsRunning());
    }
    return *ru;
  }

  // Members are destroyed in reverse order, so the folder goes last, after the servers and the
  // engine that use it.
  TempDir root{"updatetool"};
  fs::path appData, data;
  engine::Engine eng;
  std::unique_ptr<devservers::DevServers> servers;
};

TEST_F(PatchListTest, TheListFromTwoFoldersIsWhatTheClientUpdateDownloadsAndDeletes) {
  ASSERT_TRUE(tool().LoadAndWriteXml());
  ASSERT_EQ(tool().lstFileInfo.size(), 2u) << "*.bytes directly inside the folder only";
  ASSERT_EQ(tool().lstDelFileInfo.size(), 1u);
  const std::string list = Output();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(list.c_str())) << list;
  pugi::xml_node patches = doc.child("patches");
  EXPECT_STREQ(patches.child("flags").attribute("full").value(), "0") << "the flags stay";
  std::vector<std::string> files, deletes;
  for (pugi::xml_node f : patches.children("file")) files.push_back(f.attribute("name").value());
  for (pugi::xml_node f : patches.children("filedelete")) deletes.push_back(f.attribute("name").value());
  // SetUp writes ui.bytes first, yet the list is in name order. The template's stale.bytes is gone
  // from it.
  EXPECT_EQ(files, (std::vector<std::string>{"conf.bytes", "ui.bytes"}));
  EXPECT_EQ(deletes, std::vector<std::string>{"old.bytes"});

  // The client reads the list from the update server and checks each download against it.
  const fs::path persist = EnginePlatformUtils::GetPersistPath();
  // The client starts with one file to delete and one with outdated contents; conf.bytes is
  // missing altogether. So the run covers a deletion, a replacement and a new file.
  Put(persist / "old.bytes", "to go");
  Put(persist / "ui.bytes", "older ui");
  devservers::Options o;
  o.sPatchXml = list;
  // These texts must equal the ones SetUp put in the update folder, because the client checks each
  // download against the list made from those.
  o.mapUpdateFiles = {{"ui.bytes", "ui bundle"}, {"conf.bytes", "configuration bundle!"}};
  servers = std::make_unique<devservers::DevServers>(std::move(o));
  servers->Start();
  ResUpdate::sBaseUrlOverride = servers->UpdateBase();
  ResUpdate& ru = RunClientUpdate();
  EXPECT_TRUE(ru.lstFailed.empty()) << ru.lstFailed.front();
  EXPECT_TRUE(ru.lstRefused.empty());
  EXPECT_EQ(ru.lstFlags.GetS("dev"), "1");
  EXPECT_EQ(ReadAll(persist / "ui.bytes"), "ui bundle");
  EXPECT_EQ(ReadAll(persist / "conf.bytes"), "configuration bundle!");
  EXPECT_FALSE(fs::exists(persist / "old.bytes"));
}

TEST_F(PatchListTest, WithoutAUsableTemplateTheOutputIsLeftAlone) {
  struct Case {
    const char* what;
    const char* templ;  // null: no template
  };
  for (const Case& c : {Case{"no template", nullptr}, Case{"not xml", "<patches><file"},
                        Case{"another root", "<list><file name=\"a\"/></list>"}, Case{"empty", ""}}) {
    SCOPED_TRACE(c.what);
    // The template is removed for each case and put back only if the case has a text, so the first
    // case really runs without one.
    fs::remove(Res() / "patch.txt");
    if (c.templ) Put(Res() / "patch.txt", c.templ);
    // The template has to be judged before patch.xml is opened for writing. The list root shows
    // that well-formed XML alone is not enough.
    EXPECT_FALSE(tool().LoadAndWriteXml());
    EXPECT_EQ(Output(), "previous");
  }
}

// A missing folder counts as an empty one. The template's own two entries must still go, although
// nothing takes their place.
TEST_F(PatchListTest, MissingFoldersListNothingAndStillWriteTheList) {
  fs::remove_all(Res() / "update");
  fs::remove_all(Res() / "delete");
  ASSERT_TRUE(tool().LoadAndWriteXml());
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(Output().c_str()));
  EXPECT_FALSE(doc.child("patches").child("file"));
  EXPECT_FALSE(doc.child("patches").child("filedelete"));
  EXPECT_TRUE(doc.child("patches").child("flags"));
}

// Damaged templates: the list is either left alone or written with exactly the folders'
// files as the root's own entries.
TEST_F(PatchListTest, DamagedTemplatesNeverGiveAWrongList) {
  // The fixed seed gives the same 300 templates on each run, so a failure can be repeated; the
  // template is printed with it.
  std::mt19937 rng(5109);
  for (int i = 0; i < 300; ++i) {
    const std::string templ = testsupport::Mutate(kTemplate, rng);
    Put(Res() / "patch.txt", templ);
    // An earlier round may have written a list here, so the marker is put back before each try.
    Put(Res() / "patch.xml", "previous");
    if (!tool().LoadAndWriteXml()) {
      EXPECT_EQ(Output(), "previous") << templ;
      continue;
    }
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(Output().c_str())) << templ;
    std::vector<std::string> files, deletes;
    // children() looks at direct children only, so an entry that the damage has moved deeper does
    // not count as listed.
    for (pugi::xml_node f : doc.document_element().children("file")) files.push_back(f.attribute("name").value());
    for (pugi::xml_node f : doc.document_element().children("filedelete")) deletes.push_back(f.attribute("name").value());
    EXPECT_EQ(files, (std::vector<std::string>{"conf.bytes", "ui.bytes"})) << templ;
    EXPECT_EQ(deletes, std::vector<std::string>{"old.bytes"}) << templ;
  }
}

TEST(DirectoryDiff, EndingsAndRoots) {
  struct Case {
    const char* text;
    std::vector<std::string> endings;
  };
  // Comma, space and semicolon each separate. In "bytes, xml" the comma and the space leave an
  // empty piece between them, which becomes the ending "."; the second case keeps that. The older
  // folder gets its missing slash, and the newer one gets no second slash.
  for (const Case& c : {Case{"bytes;xml", {".bytes", ".xml"}}, Case{"bytes, xml", {".bytes", ".", ".xml"}},
                        Case{"lua", {".lua"}}, Case{"a,b c;d", {".a", ".b", ".c", ".d"}}}) {
    auto s = DirectoryDiffTool::NewSession("old", "new/", c.text, false);
    EXPECT_EQ(s->lstExt, c.endings) << c.text;
    EXPECT_EQ(s->sOldDir, "old/");
    EXPECT_EQ(s->sNewDir, "new/");
  }
}

TEST(DirectoryDiff, AddedFilesAndChangedContentsInBothModes) {
  TempDir root{"dirdiff"};
  const fs::path o = root.path() / "old", n = root.path() / "new";
  Put(o / "same.bytes", "1");
  Put(n / "same.bytes", "1");
  Put(o / "changed.bytes", "1");
  Put(n / "changed.bytes", "2");
  Put(n / "added.bytes", "3");
  Put(n / "added.txt", "not listed");
  // Matches only the ending ".", so it shows up in the two "bytes, xml" cases and in no other.
  Put(n / "dotted.", "a name ending in a dot");
  Put(o / "ui" / "form.xml", "<a/>");
  Put(n / "ui" / "form.xml", "<a/>");
  Put(n / "ui" / "deep" / "new.xml", "<b/>");
  Put(o / "only-old.bytes", "gone");
  struct Case {
    const char* endings;
    bool content;
    std::vector<std::string> paths;
  };
  // changed.bytes appears only when contents are compared. Paths are relative to the newer tree,
  // with its subfolders, and only-old.bytes is in no case, since a file gone from the newer tree
  // is not reported.
  const std::vector<Case> cases = {
      {"bytes;xml", false, {"added.bytes", "ui/deep/new.xml"}},
      {"bytes;xml", true, {"added.bytes", "changed.bytes", "ui/deep/new.xml"}},
      {"bytes, xml", false, {"added.bytes", "dotted.", "ui/deep/new.xml"}},
      {"bytes, xml", true, {"added.bytes", "changed.bytes", "dotted.", "ui/deep/new.xml"}},
      {"txt", false, {"added.txt"}},
  };
  for (const Case& c : cases) {
    auto s = DirectoryDiffTool::NewSession(o.string(), n.string(), c.endings, c.content);
    DirectoryDiffTool::CheckFileAppendAcrossDirectorys(*s);
    EXPECT_EQ(s->lstPaths, c.paths) << c.endings << (c.content ? " content" : " existence");
  }
  // With "bytes" as the only ending, the xml files and "dotted." stay out. same.bytes is now
  // listed, as it has no older copy.
  auto missing = DirectoryDiffTool::NewSession((root.path() / "none").string(), n.string(), "bytes", false);
  DirectoryDiffTool::CheckFileAppendAcrossDirectorys(*missing);
  EXPECT_EQ(missing->lstPaths, (std::vector<std::string>{"added.bytes", "changed.bytes", "same.bytes"}))
      << "a missing older tree: every newer file is added";
}

// A newer file that cannot be read is listed (comparing contents, with no older copy its
// empty hash would equal the missing file's), so that the update is never silently short of it.
TEST(DirectoryDiff, ANewerFileThatCannotBeReadIsListed) {
  TempDir root{"dirdiff-unreadable"};
  const fs::path o = root.path() / "old", n = root.path() / "new", bad = n / "locked.bytes";
  Put(o / "same.bytes", "1");
  Put(n / "same.bytes", "1");
  Put(bad, "2");
  fs::permissions(bad, fs::perms::none);
  if (std::ifstream(bad)) {  // a user who reads any mode: a file the kernel never lets be read
    fs::remove(bad);
    std::error_code ec;
    fs::create_symlink("/proc/sys/vm/drop_caches", bad, ec);
  }
  // is_regular_file follows the link, so a link whose target does not exist also ends here. The
  // test is skipped then, because it would prove nothing with a readable file.
  if (std::ifstream(bad) || !fs::is_regular_file(bad)) GTEST_SKIP() << "no unreadable file can be made here";
  auto s = DirectoryDiffTool::NewSession(o.string(), n.string(), "bytes", true);
  DirectoryDiffTool::CheckFileAppendAcrossDirectorys(*s);
  // same.bytes is equal in both trees, so the unreadable file is the only one left to list.
  EXPECT_EQ(s->lstPaths, (std::vector<std::string>{"locked.bytes"}));
}

}  // namespace
