// The client executable's console: with "road", the road's steps on stdout, warnings and
// errors on stderr, everything else only in the log file; with "all", every line on stderr.
#include "../../apps/client/ConsoleLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/LogMgr.h"
#include "support/TempDir.h"

namespace {

using engine::LogType;
using Mode = ConsoleLog::Mode;
using Stream = ConsoleLog::Stream;

TEST(ConsoleLogTest, WhereEachLineGoes) {
  struct Case {
    Mode mode;
    LogType type;
    const char* text;
    Stream stream;
    const char* shown;
    bool file;
  };
  const Case cases[] = {
      {Mode::road, LogType::Log, "[1:login: gate list]", Stream::out, "login: gate list", true},
      {Mode::road, LogType::Log, "[9:both channels]", Stream::out, "both channels", true},
      {Mode::road, LogType::Log, "[1:two\nlines]", Stream::out, "two\nlines", true},
      {Mode::road, LogType::Log, "[8:Recv Any Conf:229]", Stream::none, "", true},
      {Mode::road, LogType::Log, "[16:notice: Gold x80]", Stream::none, "", true},
      {Mode::road, LogType::Log, "an engine line", Stream::none, "", true},
      {Mode::road, LogType::Log, "[x1:not the logger's]", Stream::none, "", true},
      {Mode::road, LogType::Log, "[:not the logger's]", Stream::none, "", true},
      {Mode::road, LogType::Warning, "[16:no HUD]", Stream::err, "warning: no HUD", true},
      {Mode::road, LogType::Error, "socket closed", Stream::err, "error: socket closed", true},
      {Mode::road, LogType::Exception, "bad cast", Stream::err, "error: bad cast", true},
      {Mode::all, LogType::Log, "[8:Recv Any Conf:229]", Stream::err, "[8:Recv Any Conf:229]", false},
      {Mode::all, LogType::Warning, "[16:no HUD]", Stream::err, "warning: [16:no HUD]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ConsoleLog::Route r = ConsoleLog::RouteOf(c.mode, c.type, c.text);
    EXPECT_EQ(r.eStream, c.stream);
    EXPECT_EQ(r.sShown, c.shown);
    EXPECT_EQ(r.bFile, c.file);
  }
}

TEST(ConsoleLogTest, TheRoadConsoleKeepsEveryLineInTheLogFile) {
  TempDir dir("console_log");
  const std::string saved = LogMgr::sLogFilePath;
  LogMgr::sLogFilePath = (dir / "LogMgr.txt").string();
  ConsoleLog console(Mode::road);
  console.Line(LogType::Log, "[8:detail]");
  console.Line(LogType::Warning, "[16:odd]");
  console.Line(LogType::Error, "broken");
  LogMgr::sLogFilePath = saved;
  std::ifstream f(dir / "LogMgr.txt");
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string log = ss.str();
  const size_t a = log.find("  [8:detail]\n"), b = log.find("  [W][16:odd]\n"), c = log.find("  [E]broken\n");
  EXPECT_NE(a, std::string::npos) << log;
  EXPECT_NE(b, std::string::npos) << log;
  EXPECT_NE(c, std::string::npos) << log;
  EXPECT_TRUE(a < b && b < c) << log;
}

}  // namespace
