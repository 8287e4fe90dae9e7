/*
 * Drives the static logger through its filter, target, file and server-report paths and checks
 * what reaches a captured console, a log file in a temporary folder and a recording report hook.
 * The logger's settings are process-wide, so the fixture saves them, opens the filter fully,
 * selects the console and restores them afterwards. A test then narrows a setting, logs, and
 * compares the outputs, reading the file back as separate entries. The record of reported texts is
 * also process-wide and must be emptied between tests, or a text used earlier would not be
 * reported again.
 */
#include "core/LogMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/LogSink.h"
#include "support/TempDir.h"
#include "platform/engine/Engine.h"

namespace {

using engine::LogType;

// Binary mode keeps the line feeds as they were written, which the entry check relies on. A file
// that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Splits a log file into its entries' texts; false when any entry is not
// "HH:MM", two spaces, the text, a line feed and an empty line.
bool SplitEntries(const std::string& text, std::vector<std::string>* out) {
  size_t i = 0;
  // An empty text passes with no entries, so callers compare the entries as well as the result.
  while (i < text.size()) {
    // Seven characters are the time and its two spaces; with fewer left, the fixed positions below
    // would run past the end of the text.
    if (text.size() - i < 7) return false;
    auto digit = [&](size_t k) { return text[i + k] >= '0' && text[i + k] <= '9'; };
    if (!digit(0) || !digit(1) || text[i + 2] != ':' || !digit(3) || !digit(4) || text.compare(i + 5, 2, "  ") != 0)
      return false;
    // For "12:34  msg\n\n" the search starts at 7 and finds the break at 10, so the text is the 3
    // characters from 7, and i moves to 12, the end. A text holding an empty line of its own would
    // be cut there.
    size_t end = text.find("\n\n", i + 7);
    if (end == std::string::npos) return false;
    out->push_back(text.substr(i + 7, end - i - 7));
    i = end + 2;
  }
  return true;
}

class LogMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mOldFilter = LogMgr::nFilter;
    mOldTarget = LogMgr::nLogOutType;
    mOldPath = LogMgr::sLogFilePath;
    // With every bit on, both the level bits and the channel bits let a line through, so a test
    // needs to clear just the bits it is about.
    LogMgr::nFilter = 0xFFFFFFFFu;
    LogMgr::nLogOutType = LogMgr::LOGTARG_CONSOLE;
    LogMgr::sLogFilePath = (mDir / "LogMgr.txt").string();
    LogMgr::mapErrors.clear();
    // The report hook takes two functions: the first tells whether the client is logged in, the
    // second receives the text. Both capture the fixture, so they must not outlive it.
    LogMgr::SetServerReportHook([this] { return loggedIn; }, [this](const std::string& s) { reported.push_back(s); });
  }
  void TearDown() override {
    // Dropped before the fixture goes away, since the static logger would otherwise keep functions
    // that point into it.
    LogMgr::SetServerReportHook({}, {});
    LogMgr::nFilter = mOldFilter;
    LogMgr::nLogOutType = mOldTarget;
    LogMgr::sLogFilePath = mOldPath;
    LogMgr::mapErrors.clear();
  }
  std::string FileText() const { return ReadAll(mDir / "LogMgr.txt"); }

  ConsoleCapture console;
  bool loggedIn = true;
  std::vector<std::string> reported;
  TempDir mTmp{"logmgr"};
  // Members are initialised in the order they are declared, so mTmp has to stay above this line.
  std::filesystem::path mDir = mTmp.path();

 private:
  uint32_t mOldFilter = 0;
  int32_t mOldTarget = 0;
  std::string mOldPath;
};

enum class Call { Norm, Warn, Err };

// One logging call under one setting, with what is expected of the console, the file and the
// report together, so an output that should stay silent is checked too.
struct FilterCase {
  const char* what;
  uint32_t filterOff;  // bits cleared from the full filter
  int32_t target;
  Call call;
  uint32_t filt;
  std::vector<ConsoleLine> console;
  const char* fileEntry;  // the text of the one file entry, or null for no file
  bool reported;
};

TEST_F(LogMgrTest, FilterLevelsChannelsAndTargets) {
  // These two bits are 0x100 and 0x20; clearing them switches off two channels and leaves the
  // level bits on.
  const uint32_t startUp = LogMgr::LOG_DEBUG | LogMgr::LOG_BATTLE;
  // The number in a console line is the channel argument in decimal: debug | function is 256 + 8,
  // hence "[264:msg]". That line passes although 256 is switched off, because 8 is still on.
  // Errors carry no number on the console, and in the file warnings and errors are marked "[W]"
  // and "[E]".
  const FilterCase cases[] = {
      {"normal line on console", 0, LogMgr::LOGTARG_CONSOLE, Call::Norm, LogMgr::LOG_FUNCTION,
       {{LogType::Log, "[8:msg]"}}, nullptr, false},
      {"warning line on console", 0, LogMgr::LOGTARG_CONSOLE, Call::Warn, LogMgr::LOG_UI,
       {{LogType::Warning, "[16:msg]"}}, nullptr, false},
      {"error line is the text alone", 0, LogMgr::LOGTARG_CONSOLE, Call::Err, LogMgr::LOG_NETWORK,
       {{LogType::Error, "msg"}}, nullptr, true},
      {"switched-off channel", startUp, LogMgr::LOGTARG_CONSOLE, Call::Norm, LogMgr::LOG_DEBUG, {}, nullptr, false},
      {"one common channel bit suffices", startUp, LogMgr::LOGTARG_CONSOLE, Call::Norm,
       LogMgr::LOG_DEBUG | LogMgr::LOG_FUNCTION, {{LogType::Log, "[264:msg]"}}, nullptr, false},
      {"no normal level", LogMgr::LOGL_NORM, LogMgr::LOGTARG_CONSOLE, Call::Norm, LogMgr::LOG_SYSTEM, {}, nullptr, false},
      {"no normal level keeps warnings", LogMgr::LOGL_NORM, LogMgr::LOGTARG_CONSOLE, Call::Warn, LogMgr::LOG_SYSTEM,
       {{LogType::Warning, "[1:msg]"}}, nullptr, false},
      {"no normal level keeps errors", LogMgr::LOGL_NORM, LogMgr::LOGTARG_CONSOLE, Call::Err, LogMgr::LOG_SYSTEM,
       {{LogType::Error, "msg"}}, nullptr, true},
      {"no warning level", LogMgr::LOGL_WARN, LogMgr::LOGTARG_CONSOLE, Call::Warn, LogMgr::LOG_SYSTEM, {}, nullptr, false},
      {"no error level: neither written nor reported", LogMgr::LOGL_ERR, LogMgr::LOGTARG_CONSOLE, Call::Err,
       LogMgr::LOG_SYSTEM, {}, nullptr, false},
      {"error on a filtered channel is not reported", startUp, LogMgr::LOGTARG_CONSOLE, Call::Err, LogMgr::LOG_BATTLE,
       {}, nullptr, false},
      {"target none writes nothing", 0, LogMgr::LOGTARG_NONE, Call::Norm, LogMgr::LOG_SYSTEM, {}, nullptr, false},
      {"target none does not report", 0, LogMgr::LOGTARG_NONE, Call::Err, LogMgr::LOG_SYSTEM, {}, nullptr, false},
      {"screen target is the console", 0, LogMgr::LOGTARG_SCREEN, Call::Norm, LogMgr::LOG_LUA,
       {{LogType::Log, "[128:msg]"}}, nullptr, false},
      {"gm target is the console", 0, LogMgr::LOGTARG_GM, Call::Warn, LogMgr::LOG_AN,
       {{LogType::Warning, "[512:msg]"}}, nullptr, false},
      {"file target: normal", 0, LogMgr::LOGTARG_FILE, Call::Norm, LogMgr::LOG_SYSTEM, {}, "msg", false},
      {"file target: warning", 0, LogMgr::LOGTARG_FILE, Call::Warn, LogMgr::LOG_SYSTEM, {}, "[W]msg", false},
      {"file target: error is reported", 0, LogMgr::LOGTARG_FILE, Call::Err, LogMgr::LOG_SYSTEM, {}, "[E]msg", true},
      {"file target: filtered", LogMgr::LOGL_WARN, LogMgr::LOGTARG_FILE, Call::Warn, LogMgr::LOG_SYSTEM, {}, nullptr,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    console.lines.clear();
    reported.clear();
    // The cases share the text "msg", and a text is reported once, so without this only the first
    // error case would report.
    LogMgr::mapErrors.clear();
    // The file logger appends, so a file left by an earlier case would add its entry to this one.
    std::filesystem::remove(mDir / "LogMgr.txt");
    LogMgr::nFilter = 0xFFFFFFFFu & ~c.filterOff;
    LogMgr::nLogOutType = c.target;
    switch (c.call) {
      case Call::Norm: LogMgr::Log(c.filt, "msg"); break;
      case Call::Warn: LogMgr::LogWarning(c.filt, "msg"); break;
      case Call::Err: LogMgr::LogError(c.filt, "msg"); break;
    }
    EXPECT_EQ(console.lines, c.console);
    if (c.fileEntry) {
      std::vector<std::string> entries;
      EXPECT_TRUE(SplitEntries(FileText(), &entries)) << FileText();
      EXPECT_EQ(entries, std::vector<std::string>{c.fileEntry});
    } else {
      // Expects no file at all: a line that is filtered out or goes elsewhere must not even create
      // an empty one.
      EXPECT_FALSE(std::filesystem::exists(mDir / "LogMgr.txt"));
    }
    EXPECT_EQ(reported, c.reported ? std::vector<std::string>{"msg"} : std::vector<std::string>{});
  }
}

TEST_F(LogMgrTest, SetFilterSetsAndClearsOnlyTheGivenBits) {
  LogMgr::SetFilter(LogMgr::LOG_DEBUG | LogMgr::LOG_BATTLE, false);
  // 0x120 is 0x100 | 0x20. Setting 0x20 again below leaves 0x100 as the one bit still off, which
  // shows that the other bits are untouched by either call.
  EXPECT_EQ(LogMgr::nFilter, 0xFFFFFFFFu & ~0x120u);
  LogMgr::SetFilter(LogMgr::LOG_BATTLE, true);
  EXPECT_EQ(LogMgr::nFilter, 0xFFFFFFFFu & ~0x100u);
  LogMgr::SetFilter(0xFFFFFFFFu, false);
  EXPECT_EQ(LogMgr::nFilter, 0u);
}

TEST_F(LogMgrTest, FileEntriesAreTimeTwoSpacesTextAndAnEmptyLine) {
  LogMgr::nLogOutType = LogMgr::LOGTARG_FILE;
  LogMgr::Log(LogMgr::LOG_SYSTEM, "first");
  LogMgr::LogWarning(LogMgr::LOG_SYSTEM, "second");
  LogMgr::LogError(LogMgr::LOG_SYSTEM, "third");
  // The file target replaces the console for warnings and errors too.
  EXPECT_TRUE(console.lines.empty());
  std::vector<std::string> entries;
  EXPECT_TRUE(SplitEntries(FileText(), &entries)) << FileText();
  EXPECT_EQ(entries, (std::vector<std::string>{"first", "[W]second", "[E]third"}));
}

TEST_F(LogMgrTest, FileTargetTakesThePersistentFolderOfTheEngine) {
  engine::EngineOptions eo;
  eo.app.persistentDataPath = mDir.string();
  engine::Engine eng(eo);
  // An empty path makes the next file line take its folder from the running engine and store the
  // result, so the engine has to exist before the call.
  LogMgr::sLogFilePath.clear();
  LogMgr::nLogOutType = LogMgr::LOGTARG_FILE;
  LogMgr::Log(LogMgr::LOG_SYSTEM, "here");
  EXPECT_EQ(LogMgr::sLogFilePath, mDir.string() + "/LogMgr.txt");
  EXPECT_NE(FileText().find("  here\n\n"), std::string::npos);
}

TEST_F(LogMgrTest, UnwritableFileLosesTheLineAndWarnsOnce) {
  // The parent folders do not exist, so opening the file fails and both lines are lost without an
  // exception.
  LogMgr::sLogFilePath = (mDir / "missing" / "dir" / "LogMgr.txt").string();
  LogMgr::nLogOutType = LogMgr::LOGTARG_FILE;
  LogMgr::Log(LogMgr::LOG_SYSTEM, "a");
  LogMgr::Log(LogMgr::LOG_SYSTEM, "b");
  ASSERT_LE(console.lines.size(), 1u);  // at most once per process
  for (auto& l : console.lines) EXPECT_EQ(l.type, LogType::Warning);
  // The lock was released: a good path works again.
  LogMgr::sLogFilePath = (mDir / "LogMgr.txt").string();
  LogMgr::Log(LogMgr::LOG_SYSTEM, "c");
  EXPECT_NE(FileText().find("  c\n\n"), std::string::npos);
}

TEST_F(LogMgrTest, ConcurrentFileAppendsDoNotInterleave) {
  LogMgr::nLogOutType = LogMgr::LOGTARG_FILE;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      // Calls the file writer directly, past filter and target, so that the threads compete for
      // the file alone.
      for (int i = 0; i < 50; ++i) LogMgr::_LogToFile("thread" + std::to_string(t) + "-" + std::to_string(i));
    });
  for (auto& th : threads) th.join();
  std::vector<std::string> entries;
  ASSERT_TRUE(SplitEntries(FileText(), &entries));
  // The order between threads is not fixed, so both lists are sorted. The sort is by text, which
  // puts "thread0-10" before "thread0-2", and the wanted list needs the same treatment.
  std::sort(entries.begin(), entries.end());
  std::vector<std::string> want;
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 50; ++i) want.push_back("thread" + std::to_string(t) + "-" + std::to_string(i));
  std::sort(want.begin(), want.end());
  EXPECT_EQ(entries, want);
}

TEST_F(LogMgrTest, EachErrorTextIsReportedOncePerProcess) {
  LogMgr::LogError(LogMgr::LOG_SYSTEM, "boom");
  LogMgr::LogError(LogMgr::LOG_SYSTEM, "boom");
  LogMgr::LogError(LogMgr::LOG_NETWORK, "other");
  // The record goes by text: the second "boom" is held back, while "other" is new and goes out.
  EXPECT_EQ(reported, (std::vector<std::string>{"boom", "other"}));
  EXPECT_EQ(console.lines.size(), 3u);  // every line is still written
}

TEST_F(LogMgrTest, ErrorsBeforeLoginAreNotRecordedAndReportLaterWhenLoggedAgain) {
  loggedIn = false;
  LogMgr::LogError(LogMgr::LOG_SYSTEM, "early");
  EXPECT_TRUE(reported.empty());
  // An entry made here would hold back the report after login, so the record must stay empty while
  // nothing can be sent.
  EXPECT_TRUE(LogMgr::mapErrors.empty());
  loggedIn = true;
  LogMgr::LogError(LogMgr::LOG_SYSTEM, "early");
  EXPECT_EQ(reported, std::vector<std::string>{"early"});
}

TEST_F(LogMgrTest, ExceptionsAreWrittenAndReportedWhateverTheFilterAndTarget) {
  // Either of these settings alone would silence an ordinary line; exceptions pass both and go to
  // the console as errors. A pointer made by make_exception_ptr is unpacked to the same kind of
  // text.
  LogMgr::nFilter = 0;
  LogMgr::nLogOutType = LogMgr::LOGTARG_NONE;
  LogMgr::LogException(std::runtime_error("bad thing"));
  LogMgr::LogException(std::make_exception_ptr(std::logic_error("worse thing")));
  EXPECT_EQ(console.lines, (std::vector<ConsoleLine>{{LogType::Error, "bad thing"}, {LogType::Error, "worse thing"}}));
  EXPECT_EQ(reported, (std::vector<std::string>{"bad thing", "worse thing"}));
}

TEST_F(LogMgrTest, AFailingReportIsContained) {
  LogMgr::SetServerReportHook([] { return true; }, [](const std::string&) { throw std::runtime_error("no link"); });
  EXPECT_NO_THROW(LogMgr::LogError(LogMgr::LOG_SYSTEM, "x"));
  // The text is recorded although its report threw, so a failing link is not tried again for the
  // same error.
  EXPECT_EQ(LogMgr::mapErrors.count("x"), 1u);
  // The first line is the error itself, the second tells of the failed report.
  ASSERT_EQ(console.lines.size(), 2u);
  EXPECT_EQ(console.lines[1].type, LogType::Error);
}

TEST_F(LogMgrTest, NoHookNoReport) {
  LogMgr::SetServerReportHook({}, {});
  LogMgr::LogError(LogMgr::LOG_SYSTEM, "x");
  // Without hooks the error is treated as it is before login: no record is made.
  EXPECT_TRUE(LogMgr::mapErrors.empty());
}

}  // namespace
