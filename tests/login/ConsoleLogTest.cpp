// The client executable's console: with "road", the road's steps on stdout, warnings and
// errors on stderr, everything else only in the log file; with "all", every line on stderr.
#include "../../apps/client/ConsoleLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/LogMgr.h"
#include "support/TempDir.h"

namespace {

using engine::LogType;
using Mode = ConsoleLog::Mode;
using Stream = ConsoleLog::Stream;

// Checks the routing rule alone, without any stream: RouteOf gets a mode, a type and a text and
// answers where the line is shown, in what form, and whether the log file gets it too.
// SCOPED_TRACE names the failing row by its text.
TEST(ConsoleLogTest, WhereEachLineGoes) {
  struct Case {
    Mode mode;
    LogType type;
    const char* text;
    Stream stream;
    const char* shown;
    bool file;
  };
  // In road mode a plain line is shown only when it has the "[digits:text]" shape and its number
  // is a shown one: 1 and 9 pass here, 8 and 16 stay in the file. "[x1:" and "[:" have no proper
  // number, so they count as unnumbered lines. Warnings and errors are shown whatever their
  // number, with the wrapping stripped if there is one. In all mode the wrapping stays and the
  // file gets nothing.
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

// Reads a stream back from its start. The rewind is needed because the console has just written to
// it, and C requires a reposition between writing and reading. Appending exactly n bytes keeps a
// short last chunk from dragging in old buffer contents.
std::string ReadAll(std::FILE* f) {
  std::rewind(f);
  std::string out;
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, f)) out.append(buf, n);
  return out;
}

// The road console's streams and file for one set of lines, and what Say adds to them.
TEST(ConsoleLogTest, TheRoadShowsItsStepsOnceAndKeepsEveryLineInTheLogFile) {
  TempDir dir("console_log");
  // The log path and the filter are static, so they are kept here and put back below for the tests
  // that follow in the same process.
  const std::string saved = LogMgr::sLogFilePath;
  const uint32_t savedFilter = LogMgr::nFilter;
  LogMgr::sLogFilePath = (dir / "LogMgr.txt").string();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(out && err);
  {
    ConsoleLog console(Mode::road, out, err);
    // The sink holds the console by reference, so the old sink has to be back in place before this
    // scope ends and the console is destroyed.
    const engine::Debug::Sink old =
        engine::Debug::SetSink([&console](LogType t, std::string_view text) { console.Line(t, text); });
    LogMgr::Log(LogMgr::LOG_FUNCTION, "detail");
    LogMgr::LogWarning(LogMgr::LOG_UI, "odd");
    engine::Debug::LogError("broken");
    // With info lines let through, the summary must reach the file as "[1:summary: steps 1]" and
    // stdout exactly once, not once from the logger and once more from Say.
    console.Say("summary: steps 1");
    // With info lines filtered out the console has nothing to show: Say prints it itself.
    LogMgr::SetFilter(LogMgr::LOGL_NORM, false);
    console.Say("summary: steps 2");
    LogMgr::nFilter = savedFilter;
    engine::Debug::SetSink(old);
  }
  LogMgr::sLogFilePath = saved;
  // Whole-text equality also proves that nothing was printed twice and that "detail" reached
  // neither stream.
  EXPECT_EQ(ReadAll(out), "summary: steps 1\nsummary: steps 2\n");
  EXPECT_EQ(ReadAll(err), "warning: odd\nerror: broken\n");
  std::fclose(out);
  std::fclose(err);
  std::ifstream f(dir / "LogMgr.txt");
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string log = ss.str();
  // Each search starts at the previous match, so the lines must appear in this order. A missing
  // line leaves the position alone, and the remaining ones are still checked.
  size_t at = 0;
  for (const char* line : {"  [8:detail]\n", "  [W][16:odd]\n", "  [E]broken\n", "  [1:summary: steps 1]\n"}) {
    const size_t next = log.find(line, at);
    EXPECT_NE(next, std::string::npos) << line << " in order in\n" << log;
    if (next != std::string::npos) at = next;
  }
  // The second summary was said while info lines were filtered out, so it shows on stdout but
  // never enters the file.
  EXPECT_EQ(log.find("steps 2"), std::string::npos);
}

}  // namespace
