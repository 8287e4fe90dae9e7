// The hot update against the loopback update server: the list, deletions, downloads into
// the persist folder, and the safe rules for names and downloaded files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "DevServers.h"
#include "core/ClientSettings.h"
#include "login/ResUpdate.h"
#include "login/LoginFeedback.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

class ResUpdateTest : public ::testing::Test {
 protected:
  ResUpdateTest() : persist(root / "persist"), eng(Options()) {}
  engine::EngineOptions Options() {
    fs::create_directories(persist);
    engine::EngineOptions o;
    o.app.persistentDataPath = persist.string();
    return o;
  }
  void SetUp() override { LoginFeedback::Clear(); }
  void TearDown() override {
    ResUpdate::sBaseUrlOverride.clear();
    ClientSettings::mFlags = FunctionParamSet();
    if (servers) servers->Stop();
  }
  void Serve(devservers::Options o) {
    servers = std::make_unique<devservers::DevServers>(std::move(o));
    servers->Start();
    ResUpdate::sBaseUrlOverride = servers->UpdateBase();
  }
  ResUpdate& Comp() {
    if (!ru) ru = eng.CreateGameObject("UIAutoUpdate")->AddComponent<ResUpdate>();
    return *ru;
  }
  // Steps 0.05 s frames (with a short real pause for the sockets) while `running` holds.
  template <class F>
  void StepWhile(F running, float maxSeconds = 30, std::chrono::microseconds pause = std::chrono::microseconds(300)) {
    for (float t = 0; running() && t < maxSeconds; t += 0.05f) {
      eng.Step(0.05f);
      std::this_thread::sleep_for(pause);
    }
  }
  void RunList() {
    auto h = Comp().StartCoroutine(Comp().crGetUpdateInfo());
    StepWhile([&] { return h.IsRunning(); });
    ASSERT_FALSE(h.IsRunning());
  }
  engine::RoutineHandle StartDownload() { return Comp().StartCoroutine(Comp().crDoUpdate()); }

  TempDir root{"resupdate"};
  fs::path persist;
  engine::Engine eng;
  std::unique_ptr<devservers::DevServers> servers;
  ResUpdate* ru = nullptr;
};

TEST_F(ResUpdateTest, DownloadsTheChangedFilesDeletesTheListedOneAndSkipsCurrentOnes) {
  devservers::Options o;
  o.mapUpdateFiles["conf.bytes"] = "new configuration";
  o.mapUpdateFiles["ui\\UIBase.bytes"] = "new ui bundle";
  o.mapUpdateFiles["same.bytes"] = "unchanged";
  o.lstDelete = {"old.bytes", "missing.bytes"};
  WriteFile(persist / "conf.bytes", "old configuration");
  WriteFile(persist / "same.bytes", "unchanged");
  WriteFile(persist / "old.bytes", "to go");
  Serve(o);

  RunList();
  ASSERT_EQ(Comp().lstUpdateFileQueue.size(), 2u);
  EXPECT_EQ(Comp().lstUpdateFileQueue[0].resName, "conf.bytes");
  EXPECT_EQ(Comp().lstUpdateFileQueue[1].resName, "ui/UIBase.bytes");
  EXPECT_EQ(Comp().lLength, int64_t(std::string("new configuration").size() + std::string("new ui bundle").size()));
  EXPECT_EQ(FunctionParam::ValueText(Comp().lstFlags.Get("dev")), "1");

  auto h = StartDownload();
  StepWhile([&] { return h.IsRunning(); });
  EXPECT_EQ(Comp().GetProgress(), 100);
  EXPECT_EQ(Comp().nTotalUpdateFileCount, 2);
  EXPECT_EQ(ReadFile(persist / "conf.bytes"), "new configuration");
  EXPECT_EQ(ReadFile(persist / "ui" / "UIBase.bytes"), "new ui bundle");
  EXPECT_EQ(ReadFile(persist / "same.bytes"), "unchanged");
  EXPECT_FALSE(fs::exists(persist / "old.bytes"));
  // The download address carries the same normalised name as the check and the write.
  EXPECT_EQ(servers->FileRequests(), (std::vector<std::string>{"conf.bytes", "ui/UIBase.bytes"}));
  for (const auto& e : fs::recursive_directory_iterator(persist)) EXPECT_NE(e.path().extension(), ".download");
  EXPECT_TRUE(Comp().lstFailed.empty());
}

TEST_F(ResUpdateTest, AWrongMd5KeepsTheOldFileReportsAndRetriesAtMostOnceASecond) {
  devservers::Options o;
  o.mapUpdateFiles["conf.bytes"] = "tampered";
  o.lstWrongMd5 = {"conf.bytes"};
  WriteFile(persist / "conf.bytes", "old configuration");
  Serve(o);
  RunList();
  ASSERT_EQ(Comp().lstUpdateFileQueue.size(), 1u);
  auto h = StartDownload();
  // 2.5 s of frames: the first try and two more, a second apart.
  StepWhile([] { return true; }, 2.5f, std::chrono::milliseconds(8));
  EXPECT_TRUE(h.IsRunning());
  EXPECT_EQ(servers->counters.nFileRequests.load(), 3);
  EXPECT_EQ(ReadFile(persist / "conf.bytes"), "old configuration");
  EXPECT_FALSE(fs::exists(persist / "conf.bytes.download"));
  ASSERT_FALSE(Comp().lstFailed.empty());
  ASSERT_FALSE(LoginFeedback::lstErrors.empty());
  EXPECT_EQ(LoginFeedback::lstErrors.front(), "下载conf.bytes出错");
  // The screen can leave a download that keeps failing.
  Comp().StopUpdate();
  eng.Step(0.05f);
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(ResUpdateTest, HostileNamesAreRefusedAndNothingOutsideThePersistFolderIsTouched) {
  devservers::Options o;
  o.mapUpdateFiles["good.bytes"] = "fine";
  o.lstHostileNames = {"../escape.bytes", "/abs.bytes", "a/../../up.bytes", "..\\win.bytes", "C:\\x.bytes", ""};
  o.lstDelete = {"../victim.txt", "sub/../../victim.txt"};
  WriteFile(root / "victim.txt", "keep me");
  Serve(o);
  RunList();
  ASSERT_EQ(Comp().lstUpdateFileQueue.size(), 1u);
  EXPECT_EQ(Comp().lstUpdateFileQueue[0].resName, "good.bytes");
  EXPECT_EQ(Comp().lstRefused.size(), 8u);
  EXPECT_TRUE(Comp().lstFileDelete.empty());
  auto h = StartDownload();
  StepWhile([&] { return h.IsRunning(); });
  EXPECT_EQ(ReadFile(root / "victim.txt"), "keep me");
  EXPECT_FALSE(fs::exists(root / "escape.bytes"));
  EXPECT_FALSE(fs::exists(root / "up.bytes"));
  EXPECT_EQ(servers->FileRequests(), (std::vector<std::string>{"good.bytes"}));
}

TEST_F(ResUpdateTest, AWriteReplacesTheOldFileOnlyWhenLengthAndMd5Match) {
  ResUpdateRecord::sPersistOverride = persist.string();
  const std::string data = "payload";
  const std::string md5 = ResUpdateProc::MD5Hex(data);
  struct Case {
    const char* what;
    std::string name, md5;
    int64_t len;
    bool ok;
  } cases[] = {
      {"length differs", "f.bytes", md5, 8, false},
      {"md5 differs", "f.bytes", std::string(32, 'a'), 7, false},
      {"refused name", "../f.bytes", md5, 7, false},
      {"match", "f.bytes", md5, 7, true},
  };
  for (const Case& c : cases) {
    WriteFile(persist / "f.bytes", "old");
    std::string err;
    EXPECT_EQ(ResUpdateProc::ProcResUpdate(data, c.name, c.md5, c.len, &err), c.ok) << c.what;
    EXPECT_EQ(ReadFile(persist / "f.bytes"), c.ok ? data : "old") << c.what;
    EXPECT_EQ(err.empty(), c.ok) << c.what;
  }
  EXPECT_TRUE(ResUpdateRecord::Instance().HasDownloadedBundle("f.bytes", md5));
  EXPECT_TRUE(ResUpdateRecord::Instance().HasDownloadedBundle(".\\f.bytes", md5));
  EXPECT_FALSE(ResUpdateRecord::Instance().HasDownloadedBundle("f.bytes", std::string(32, '0')));
  ResUpdateRecord::sPersistOverride.clear();
}

TEST(ResUpdateNames, NormaliseName) {
  struct Case {
    std::string in;
    std::optional<std::string> out;
  } cases[] = {
      {"a.bytes", "a.bytes"},          {"ui\\b.bytes", "ui/b.bytes"}, {"./x//y.bytes", "x/y.bytes"},
      {"a/b/../c", std::nullopt},      {"..", std::nullopt},          {"/etc/passwd", std::nullopt},
      {"\\\\server\\x", std::nullopt}, {"C:\\x", std::nullopt},       {"", std::nullopt},
      {"./", std::nullopt},            {"..\\x", std::nullopt},       {"a..b", "a..b"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResUpdate::NormaliseName(c.in), c.out) << c.in;
}

TEST_F(ResUpdateTest, ListReadingEdgeCases) {
  struct Case {
    const char* what;
    std::string xml;
    std::vector<std::string> queued;
    int64_t length;
  } cases[] = {
      {"empty text", "", {}, 0},
      {"missing length stops the reading",
       R"(<patches><file name="a" md5="x" length="3"/><file name="b" md5="y"/><file name="c" md5="z" length="1"/></patches>)",
       {"a"}, 3},
      {"length not an integer", R"(<patches><file name="a" md5="x" length="3k"/></patches>)", {}, 0},
      {"malformed xml keeps nothing", R"(<patches><file name="a" md5="x" length="3"/>)", {}, 0},
      {"found anywhere", R"(<root><x><file name="d/e" md5="x" length="2"/></x></root>)", {"d/e"}, 2},
  };
  for (const Case& c : cases) {
    Comp()._ParseVersionFileFromString(c.xml);
    std::vector<std::string> got;
    for (const auto& n : Comp().lstUpdateFileQueue) got.push_back(n.resName);
    EXPECT_EQ(got, c.queued) << c.what;
    EXPECT_EQ(Comp().lLength, c.length) << c.what;
  }
}

TEST_F(ResUpdateTest, TheReviewFlagWithTheZoneTagAndACommaDownloadsNothing) {
  struct Case {
    std::string flag;
    int32_t progressAfterAFrame;
  } cases[] = {{"x,zorvik_gh,y", 100}, {"zorvik_gh", 0}, {"zorvik_ghx,", 0}, {"", 0}};
  for (const Case& c : cases) {
    ClientSettings::mFlags = FunctionParamSet();
    ClientSettings::mFlags.Set("IsReview", c.flag);
    Comp().lstUpdateFileQueue = {{"never.bytes", std::string(32, '0'), 1}};
    ResUpdate::sBaseUrlOverride = "http://127.0.0.1:1/";
    auto h = StartDownload();
    EXPECT_EQ(Comp().GetProgress(), c.progressAfterAFrame) << c.flag;
    EXPECT_EQ(h.IsRunning(), c.progressAfterAFrame != 100) << c.flag;
    Comp().StopUpdate();
    ru = nullptr;
  }
}

TEST_F(ResUpdateTest, AnUnreachableListIsTriedFourTimesASecondApartThenNothingIsQueued) {
  ResUpdate::sBaseUrlOverride = "http://127.0.0.1:1/";
  double t0 = eng.time().time;
  RunList();
  EXPECT_GE(eng.time().time - t0, 3.0);
  EXPECT_LT(eng.time().time - t0, 5.0);
  EXPECT_TRUE(Comp().lstUpdateFileQueue.empty());
  auto h = StartDownload();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(Comp().GetProgress(), 100);
}

TEST(ResUpdatePatchConf, SerializeAndParseAgain) {
  ResUpdate::ResUpdatePatchConf conf;
  conf.lstUpdate = {{"ui\\a.bytes", "0123", 5}, {"b.bytes", "4567", 7}};
  conf.lstDel = {"old.bytes"};
  conf.lstFlags.Set("full", std::string("1"));
  std::string xml = conf.SerializeToXml();
  EXPECT_NE(xml.find(R"(<file name="ui/a.bytes" md5="0123" length="5" />)"), std::string::npos) << xml;
  ResUpdate::ResUpdatePatchConf back;
  ASSERT_TRUE(back.ParseXmlDoc(xml));
  ASSERT_EQ(back.lstUpdate.size(), 2u);
  EXPECT_EQ(back.lstUpdate[0].filename, "ui/a.bytes");
  EXPECT_EQ(back.lstDel, std::vector<std::string>{"old.bytes"});
  EXPECT_EQ(back.lstFlags.GetS("full"), "1");
}

// Mutated lists never crash the reader, and nothing it queues leaves the persist folder.
TEST_F(ResUpdateTest, MutatedListsAreReadSafely) {
  const std::string seed =
      R"(<patches><file name="a/b.bytes" md5="00000000000000000000000000000000" length="12"/>)"
      R"(<file name="c\d.bytes" md5="11111111111111111111111111111111" length="3"/>)"
      R"(<filedelete name="e.bytes"/><flags x="1" y="2"/></patches>)";
  std::mt19937 rng(12345);
  const std::string alphabet = "<>/\\.\"= abcdelnmf0123456789:";
  for (int i = 0; i < 2000; ++i) {
    std::string s = seed;
    int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits && !s.empty(); ++e) {
      size_t pos = rng() % s.size();
      switch (rng() % 3) {
        case 0: s[pos] = alphabet[rng() % alphabet.size()]; break;
        case 1: s.erase(pos, 1 + rng() % 4); break;
        default: s.insert(pos, std::string(1, alphabet[rng() % alphabet.size()])); break;
      }
    }
    Comp()._ParseVersionFileFromString(s);
    for (const auto& n : Comp().lstUpdateFileQueue) {
      EXPECT_EQ(ResUpdate::NormaliseName(n.resName), n.resName) << s;
      EXPECT_GE(n.len, 0) << s;
    }
    for (const auto& n : Comp().lstFileDelete) EXPECT_EQ(ResUpdate::NormaliseName(n), n) << s;
  }
}

}  // namespace
