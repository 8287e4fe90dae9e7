// The hot update against the loopback update server: the list, deletions, downloads into
// the persist folder that the bundle reader uses, the rules for names and downloaded files,
// and the waits between tries on the virtual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "DevServers.h"
#include "core/ClientSettings.h"
#include "data/BundleUtils.h"
#include "data/EnginePlatformUtils.h"
#include "login/LoginFeedback.h"
#include "login/ResUpdate.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"
#include "platform/net/HttpClient.h"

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

int CountOf(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// The engine's persistent data folder is `appData`; the hot update's persist folder, where
// every bundle read looks first, is its package version folder `persist`.
class ResUpdateTest : public ::testing::Test {
 protected:
  ResUpdateTest() : appData(root / "app"), persist(appData / "001"), eng(Options()) {}
  engine::EngineOptions Options() {
    fs::create_directories(appData);
    engine::EngineOptions o;
    o.app.persistentDataPath = appData.string();
    return o;
  }
  void SetUp() override {
    LoginFeedback::Clear();
    ASSERT_EQ(fs::path(EnginePlatformUtils::GetPersistPath()), persist / "");
  }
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
  // Steps `dt` frames (with a short real pause for the sockets) while `running` holds; calls
  // `each` after every frame.
  template <class F, class G>
  void StepWhile(F running, float maxSeconds, float dt, G each) {
    for (float t = 0; running() && t < maxSeconds; t += dt) {
      eng.Step(dt);
      std::this_thread::sleep_for(std::chrono::microseconds(800));
      each();
    }
  }
  template <class F>
  void StepWhile(F running, float maxSeconds = 30) {
    StepWhile(running, maxSeconds, 0.05f, [] {});
  }
  void RunList() {
    auto h = Comp().StartCoroutine(Comp().crGetUpdateInfo());
    StepWhile([&] { return h.IsRunning(); });
    ASSERT_FALSE(h.IsRunning());
  }
  engine::RoutineHandle StartDownload() { return Comp().StartCoroutine(Comp().crDoUpdate()); }
  void RunDownload() {
    auto h = StartDownload();
    StepWhile([&] { return h.IsRunning(); });
    ASSERT_FALSE(h.IsRunning());
  }
  // When the component's request `req` was made and when it was let go, on the virtual
  // clock, over frames of 0.02 s while `running` holds (at most `maxSeconds`); a try still
  // running at the end has no end (-1).
  struct Try {
    double start, end = -1;
  };
  template <class F>
  std::vector<Try> WatchTries(const std::unique_ptr<net::HttpRequest>& req, F running, float maxSeconds) {
    std::vector<Try> tries;
    auto seen = [&] {
      const double now = eng.time().realtimeSinceStartup;
      if (req && (tries.empty() || tries.back().end >= 0)) tries.push_back({now});
      if (!req && !tries.empty() && tries.back().end < 0) tries.back().end = now;
    };
    seen();
    StepWhile(running, maxSeconds, 0.02f, seen);
    return tries;
  }

  TempDir root{"resupdate"};
  fs::path appData, persist;
  engine::Engine eng;
  std::unique_ptr<devservers::DevServers> servers;
  ResUpdate* ru = nullptr;
};

TEST_F(ResUpdateTest, DownloadsTheChangedFilesIntoThePersistFolderDeletesTheListedOneAndSkipsCurrentOnes) {
  devservers::Options o;
  o.mapUpdateFiles["conf.bytes"] = "new configuration";
  o.mapUpdateFiles["ui\\UIBase.bytes"] = "new ui bundle";
  o.mapUpdateFiles["same.bytes"] = "unchanged";
  o.lstDelete = {"old.bytes", "missing.bytes"};
  WriteFile(persist / "conf.bytes", "old configuration");
  WriteFile(persist / "same.bytes", "unchanged");
  WriteFile(persist / "old.bytes", "to go");
  // Files of the same names beside the persist folder are no business of the update.
  WriteFile(appData / "same.bytes", "other");
  WriteFile(appData / "old.bytes", "other");
  Serve(o);

  RunList();
  ASSERT_EQ(Comp().lstUpdateFileQueue.size(), 2u);
  EXPECT_EQ(Comp().lstUpdateFileQueue[0].resName, "conf.bytes");
  EXPECT_EQ(Comp().lstUpdateFileQueue[1].resName, "ui/UIBase.bytes");
  EXPECT_EQ(Comp().lLength, int64_t(std::string("new configuration").size() + std::string("new ui bundle").size()));
  EXPECT_EQ(FunctionParam::ValueText(Comp().lstFlags.Get("dev")), "1");

  RunDownload();
  EXPECT_EQ(Comp().GetProgress(), 100);
  EXPECT_EQ(Comp().nTotalUpdateFileCount, 2);
  EXPECT_EQ(ReadFile(persist / "conf.bytes"), "new configuration");
  EXPECT_EQ(ReadFile(persist / "ui" / "UIBase.bytes"), "new ui bundle");
  EXPECT_EQ(ReadFile(persist / "same.bytes"), "unchanged");
  EXPECT_FALSE(fs::exists(persist / "old.bytes"));
  EXPECT_EQ(ReadFile(appData / "old.bytes"), "other");
  EXPECT_FALSE(fs::exists(appData / "conf.bytes"));
  // What the bundle reader gets is what was downloaded.
  EXPECT_EQ(BundleUtils::LoadFileContent("conf.bytes"), "new configuration");
  EXPECT_EQ(BundleUtils::LoadFileContent("ui/UIBase.bytes"), "new ui bundle");
  // The download address carries the same normalised name as the check and the write.
  EXPECT_EQ(servers->FileRequests(), (std::vector<std::string>{"conf.bytes", "ui/UIBase.bytes"}));
  for (const auto& e : fs::recursive_directory_iterator(persist)) EXPECT_NE(e.path().extension(), ".download");
  EXPECT_TRUE(Comp().lstFailed.empty());
  EXPECT_TRUE(LoginFeedback::lstErrors.empty());
}

// A failed transfer is asked for again, never sooner than a second after the failed try
// ended and not much later; the screen can leave a file that keeps failing.
TEST_F(ResUpdateTest, AFailedTransferIsTriedAgainASecondAfterItEnded) {
  devservers::Options o;
  o.mapUpdateFiles["a.bytes"] = "first";
  o.mapUpdateFiles["b.bytes"] = "never";
  o.mapFileFailures["a.bytes"] = 2;
  o.mapFileFailures["b.bytes"] = 1000;
  WriteFile(persist / "b.bytes", "old b");
  Serve(o);
  RunList();
  ASSERT_EQ(Comp().lstUpdateFileQueue.size(), 2u);
  auto h = StartDownload();
  std::vector<Try> tries = WatchTries(Comp().cur_dwn, [] { return true; }, 5.5f);
  // a: two failures, then served; b: failing since. Every try reached the server.
  ASSERT_GE(tries.size(), 6u);
  const std::vector<std::string> req = servers->FileRequests();
  ASSERT_GE(req.size(), tries.size() - 1);
  EXPECT_EQ(std::vector<std::string>(req.begin(), req.begin() + 4),
            (std::vector<std::string>{"a.bytes", "a.bytes", "a.bytes", "b.bytes"}));
  EXPECT_EQ(ReadFile(persist / "a.bytes"), "first");
  for (size_t i = 1; i < tries.size(); ++i) {
    // After a's success only the short pause between files.
    const double gap = i == 3 ? 0.05 : 1.0;
    EXPECT_GE(tries[i].start - tries[i - 1].end, gap - 1e-9) << i;
    EXPECT_LE(tries[i].start - tries[i - 1].end, gap + 0.03) << i;
  }
  EXPECT_EQ(CountOf(LoginFeedback::lstErrors, "下载a.bytes出错"), 2);
  EXPECT_GE(CountOf(LoginFeedback::lstErrors, "下载b.bytes出错"), 2);
  EXPECT_TRUE(Comp().lstFailed.empty());
  EXPECT_EQ(ReadFile(persist / "b.bytes"), "old b");
  EXPECT_TRUE(h.IsRunning());
  Comp().StopUpdate();
  eng.Step(0.05f);
  EXPECT_FALSE(h.IsRunning());
}

// A file that fails its checks or cannot be written keeps the old file, is shown as not
// processed, and is asked for once; the next file follows.
TEST_F(ResUpdateTest, AFileThatCannotBeProcessedKeepsTheOldOneAndTheUpdateGoesOn) {
  using Opts = devservers::Options;
  auto oldBad = [this] { WriteFile(persist / "bad.bytes", "old bad"); };
  auto keepsOldBad = [this] { EXPECT_EQ(ReadFile(persist / "bad.bytes"), "old bad"); };
  struct Case {
    const char* what;
    std::string bad;  // the listed name
    std::function<void(Opts&)> serve;
    std::function<void()> before, after;
  } cases[] = {
      {"wrong md5", "bad.bytes", [](Opts& o) { o.lstWrongMd5 = {"bad.bytes"}; }, oldBad, keepsOldBad},
      {"shorter than listed", "bad.bytes", [](Opts& o) { o.mapServedInstead["bad.bytes"] = "new"; }, oldBad,
       keepsOldBad},
      {"longer than listed", "bad.bytes", [](Opts& o) { o.mapServedInstead["bad.bytes"] = "new bad!"; }, oldBad,
       keepsOldBad},
      {"streamed past its length", "bad.bytes", [](Opts& o) { o.mapStreamed["bad.bytes"] = int64_t{64} << 20; },
       oldBad, keepsOldBad},
      {"a folder in its place", "bad.bytes", [](Opts&) {},
       [this] { fs::create_directories(persist / "bad.bytes" / "x"); },
       [this] { EXPECT_TRUE(fs::is_directory(persist / "bad.bytes" / "x")); }},
      {"its folder is a file", "conf.bytes/bad.bytes", [](Opts&) {},
       [this] { WriteFile(persist / "conf.bytes", "a file"); },
       [this] { EXPECT_EQ(ReadFile(persist / "conf.bytes"), "a file"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(persist);
    LoginFeedback::Clear();
    Opts o;
    o.mapUpdateFiles[c.bad] = "new bad";
    o.mapUpdateFiles["next.bytes"] = "next";
    c.serve(o);
    c.before();
    Serve(o);
    RunList();
    ASSERT_EQ(Comp().lstUpdateFileQueue.size(), 2u);
    RunDownload();
    EXPECT_EQ(Comp().GetProgress(), 100);
    EXPECT_EQ(ReadFile(persist / "next.bytes"), "next");
    c.after();
    EXPECT_EQ(CountOf(servers->FileRequests(), c.bad), 1);
    EXPECT_EQ(Comp().lstFailed, std::vector<std::string>{c.bad});
    EXPECT_EQ(LoginFeedback::lstErrors, std::vector<std::string>{"无法处理" + c.bad});
    for (const auto& e : fs::recursive_directory_iterator(persist)) EXPECT_NE(e.path().extension(), ".download");
    // A stream is stopped once it passes the listed length, long before its end.
    if (!o.mapStreamed.empty()) {
      EXPECT_LT(servers->counters.nStreamedBytes.load(), int64_t{16} << 20);
    }
    servers->Stop();
    servers.reset();
    eng.DestroyImmediate(Comp().gameObject());
    ru = nullptr;
  }
}

// Names from the list, to fetch or to delete, never reach a file outside the persist folder:
// not the preference store, not the log file beside it, nothing through a link out of it.
TEST_F(ResUpdateTest, NoListedNameReachesAFileOutsideThePersistFolder) {
  const fs::path prefs = eng.prefs().File();
  ASSERT_EQ(prefs.parent_path(), appData);
  eng.prefs().SetString("LoginName", "me");
  eng.prefs().Save();
  const std::string prefsText = ReadFile(prefs);
  WriteFile(appData / "LogMgr.txt", "log lines");
  WriteFile(root / "victim.txt", "keep me");
  fs::create_directories(persist);
  fs::create_directory_symlink(appData, persist / "out");
  const std::vector<std::string> hostile = {
      "..",
      "../prefs.json",
      "..\\LogMgr.txt",
      "./../prefs.json",
      "a/../../LogMgr.txt",
      "sub\\..\\..\\..\\victim.txt",
      prefs.string(),  // absolute
      "/" + (appData / "LogMgr.txt").relative_path().string(),
      "\\\\server\\share\\prefs.json",
      "C:\\prefs.json",
      "C:prefs.json",
      "out/prefs.json",  // through a link in the persist folder
      "out\\LogMgr.txt",
      "",
      ".",
  };
  devservers::Options o;
  o.mapUpdateFiles["good.bytes"] = "fine";
  o.lstHostileNames = hostile;
  o.lstDelete = hostile;
  Serve(o);
  RunList();
  ASSERT_EQ(Comp().lstUpdateFileQueue.size(), 1u);
  EXPECT_EQ(Comp().lstUpdateFileQueue[0].resName, "good.bytes");
  EXPECT_TRUE(Comp().lstFileDelete.empty());
  for (const std::string& h : hostile) EXPECT_EQ(CountOf(Comp().lstRefused, h), 2) << h;
  RunDownload();
  EXPECT_EQ(ReadFile(persist / "good.bytes"), "fine");
  EXPECT_EQ(ReadFile(prefs), prefsText);
  EXPECT_EQ(ReadFile(appData / "LogMgr.txt"), "log lines");
  EXPECT_EQ(ReadFile(root / "victim.txt"), "keep me");
  EXPECT_EQ(servers->FileRequests(), (std::vector<std::string>{"good.bytes"}));
}

TEST_F(ResUpdateTest, AWriteReplacesTheOldFileOnlyWhenLengthAndMd5Match) {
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
    EXPECT_FALSE(fs::exists(appData / "f.bytes")) << c.what;
  }
  EXPECT_TRUE(ResUpdateRecord::Instance().HasDownloadedBundle("f.bytes", md5));
  EXPECT_TRUE(ResUpdateRecord::Instance().HasDownloadedBundle(".\\f.bytes", md5));
  EXPECT_FALSE(ResUpdateRecord::Instance().HasDownloadedBundle("f.bytes", std::string(32, '0')));
  // A file beside the persist folder does not count as downloaded.
  WriteFile(appData / "g.bytes", data);
  EXPECT_FALSE(ResUpdateRecord::Instance().HasDownloadedBundle("g.bytes", md5));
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

// Refused at once: four tries with a second's pause between them. The transport reports a
// refusal at a later frame, so the pauses are measured between the tries.
TEST_F(ResUpdateTest, AnUnreachableListIsTriedFourTimesASecondApartThenNothingIsQueued) {
  ResUpdate::sBaseUrlOverride = "http://127.0.0.1:1/";
  auto list = Comp().StartCoroutine(Comp().crGetUpdateInfo());
  std::vector<Try> tries = WatchTries(Comp().wwwVersionIndex, [&] { return list.IsRunning(); }, 30);
  EXPECT_FALSE(list.IsRunning());
  ASSERT_EQ(tries.size(), 4u);
  for (size_t i = 0; i < tries.size(); ++i) {
    EXPECT_LT(tries[i].end - tries[i].start, 1.0) << i;  // far from the three seconds a silent list gets
    if (i == 0) continue;
    EXPECT_GE(tries[i].start - tries[i - 1].end, 1.0 - 1e-9) << i;
    EXPECT_LE(tries[i].start - tries[i - 1].end, 1.03) << i;
  }
  EXPECT_TRUE(Comp().lstUpdateFileQueue.empty());
  auto h = StartDownload();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(Comp().GetProgress(), 100);
}

// Never answered: each try is given three seconds, the next starts a second later.
TEST_F(ResUpdateTest, AListThatNeverAnswersIsGivenThreeSecondsATry) {
  devservers::Options o;
  o.bListHeld = true;
  Serve(o);
  auto h = Comp().StartCoroutine(Comp().crGetUpdateInfo());
  std::vector<Try> tries = WatchTries(Comp().wwwVersionIndex, [&] { return h.IsRunning(); }, 20);
  EXPECT_FALSE(h.IsRunning());
  ASSERT_EQ(tries.size(), 4u);
  EXPECT_EQ(servers->counters.nListRequests.load(), 4);
  for (size_t i = 0; i < tries.size(); ++i) {
    EXPECT_GT(tries[i].end - tries[i].start, 3.0) << i;
    EXPECT_LE(tries[i].end - tries[i].start, 3.03) << i;
    if (i == 0) continue;
    EXPECT_GE(tries[i].start - tries[i - 1].end, 1.0 - 1e-9) << i;
    EXPECT_LE(tries[i].start - tries[i - 1].end, 1.03) << i;
  }
  EXPECT_TRUE(Comp().lstUpdateFileQueue.empty());
  EXPECT_FALSE(LoginFeedback::bWaitShown);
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
    int64_t sum = 0;
    for (const auto& n : Comp().lstUpdateFileQueue) {
      EXPECT_EQ(ResUpdate::NormaliseName(n.resName), n.resName) << s;
      EXPECT_GE(n.len, 0) << s;
      sum += n.len;
    }
    EXPECT_EQ(Comp().lLength, sum) << s;
    for (const auto& n : Comp().lstFileDelete) EXPECT_EQ(ResUpdate::NormaliseName(n), n) << s;
  }
}

}  // namespace
