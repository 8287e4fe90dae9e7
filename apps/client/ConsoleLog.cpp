/*
 * Decides for each engine log line which stream and file it goes to, and prints it. RouteOf is the
 * pure decision and Line carries it out, leaving in bLastOnStdout whether the line reached stdout;
 * Say depends on that flag.
 */
#include "ConsoleLog.h"

#include <cstdint>

#include "core/LogMgr.h"

namespace {
// The logger writes a console line as "[<channel>:<text>]"; other lines have no channel.
bool Unwrap(std::string_view text, uint32_t& channel, std::string_view& msg) {
  // Four characters is the shortest wrapped line, such as "[1:]" with an empty text.
  if (text.size() < 4 || text.front() != '[' || text.back() != ']') return false;
  size_t i = 1;
  uint32_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + uint32_t(text[i] - '0');
  if (i == 1 || i >= text.size() || text[i] != ':') return false;
  channel = n;
  // Drops the colon and the closing bracket: "[16:hi]" has 7 characters and its colon at 3, so 2
  // are taken from 4 on.
  msg = text.substr(i + 1, text.size() - i - 2);
  return true;
}

const char* Tag(engine::LogType t) {
  return t == engine::LogType::Log ? "" : t == engine::LogType::Warning ? "warning: " : "error: ";
}
}  // namespace

ConsoleLog::Route ConsoleLog::RouteOf(Mode m, engine::LogType t, std::string_view text) {
  Route r;
  if (m == Mode::all) {
    r.eStream = Stream::err;
    r.sShown = std::string(Tag(t)) + std::string(text);
    return r;
  }
  r.bFile = true;
  uint32_t channel = 0;
  std::string_view msg = text;
  const bool wrapped = Unwrap(text, channel, msg);
  if (t != engine::LogType::Log) {
    r.eStream = Stream::err;
    r.sShown = std::string(Tag(t)) + std::string(msg);
  } else if (wrapped && (channel & LogMgr::LOG_SYSTEM)) {
    r.eStream = Stream::out;
    r.sShown = std::string(msg);
  }
  return r;
}

void ConsoleLog::Line(engine::LogType t, std::string_view text) {
  const Route r = RouteOf(mMode, t, text);
  if (r.bFile) {
    const char* level = t == engine::LogType::Log ? "" : t == engine::LogType::Warning ? "[W]" : "[E]";
    LogMgr::_LogToFile(std::string(level) + std::string(text));
  }
  // Set before the early return, so that a line shown nowhere clears it too.
  bLastOnStdout = r.eStream == Stream::out;
  if (r.eStream == Stream::none) return;
  std::FILE* f = r.eStream == Stream::out ? mOut : mErr;
  std::fprintf(f, "%s\n", r.sShown.c_str());
  // Steps on stdout and warnings on stderr stay in their order.
  std::fflush(f);
}

void ConsoleLog::Say(const std::string& line) {
  // Cleared first, because a line that the log filter drops never reaches Line and would leave an
  // older true behind.
  bLastOnStdout = false;
  LogMgr::Log(LogMgr::LOG_SYSTEM, line);
  if (bLastOnStdout) return;
  std::fprintf(mOut, "%s\n", line.c_str());
  std::fflush(mOut);
}
