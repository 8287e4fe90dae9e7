/*
 * Filters log lines, writes them to the chosen target and forwards errors to a server hook. Log
 * and LogWarning go straight to Write, while LogError also reports the text; LogException skips
 * filter and target altogether. The filter, the target and the set of reported texts are static
 * state shared by all callers.
 */
#include "core/LogMgr.h"

#include <ctime>
#include <fstream>

#include "core/TextFormat.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace {
// Built on first call, so a hook can be installed even while other globals are still being
// initialised.
std::function<bool()>& CanReportHook() {
  static std::function<bool()> f;
  return f;
}
std::function<void(const std::string&)>& SendHook() {
  static std::function<void(const std::string&)> f;
  return f;
}
bool gFileErrorShown = false;
}  // namespace

void LogMgr::SetFilter(uint32_t filt, bool on) {
  if (on) nFilter |= filt;
  else nFilter &= ~filt;
}

void LogMgr::Log(uint32_t filt, std::string_view msg) { Write(LOGL_NORM, filt, msg); }
void LogMgr::LogWarning(uint32_t filt, std::string_view msg) { Write(LOGL_WARN, filt, msg); }

void LogMgr::LogError(uint32_t filt, std::string_view msg) {
  // Repeats the tests of Write, because a line that is filtered out must not be reported either.
  if (!(nFilter & LOGL_ERR) || !(filt & nFilter) || nLogOutType == LOGTARG_NONE) return;
  Write(LOGL_ERR, filt, msg);
  LogErrorToServer(msg);
}

void LogMgr::Write(uint32_t level, uint32_t filt, std::string_view msg) {
  // Level and channel share one word: a filter of 0x4010 lets UI warnings through but stops normal
  // UI lines and warnings of other channels.
  if (!(nFilter & level) || !(filt & nFilter)) return;
  if (nLogOutType == LOGTARG_NONE) return;
  if (nLogOutType == LOGTARG_FILE) {
    std::string s = level == LOGL_WARN ? "[W]" : level == LOGL_ERR ? "[E]" : "";
    s += msg;
    _LogToFile(s);
    return;
  }
  if (level == LOGL_ERR) {
    engine::Debug::LogError(msg);
    return;
  }
  std::string line = TextFormat::Format("[{0}:{1}]", filt, msg);
  if (level == LOGL_WARN) engine::Debug::LogWarning(line);
  else engine::Debug::Log(line);
}

void LogMgr::LogException(const std::exception& ex) {
  std::string msg = ex.what();
  engine::Debug::LogError(msg);
  LogErrorToServer(msg);
}

void LogMgr::LogException(std::exception_ptr ex) {
  try {
    // Rethrowing a null pointer is undefined, so null skips to the "unknown exception" text, as
    // does a thrown object that is not a std::exception.
    if (ex) std::rethrow_exception(ex);
  } catch (const std::exception& e) {
    LogException(e);
    return;
  } catch (...) {
  }
  std::string msg = "unknown exception";
  engine::Debug::LogError(msg);
  LogErrorToServer(msg);
}

void LogMgr::SetServerReportHook(std::function<bool()> canReport, std::function<void(const std::string&)> send) {
  CanReportHook() = std::move(canReport);
  SendHook() = std::move(send);
}

void LogMgr::LogErrorToServer(std::string_view msg) {
  auto& can = CanReportHook();
  auto& send = SendHook();
  if (!can || !send) return;
  try {
    // Asked before the text is recorded, so an error refused now can still be reported when it
    // occurs again later.
    if (!can()) return;
    if (mapErrors.find(msg) != mapErrors.end()) return;
    // Recorded before sending: a text is reported at most once, even if the send fails.
    std::string text(msg);
    mapErrors.insert(text);
    send(text);
  } catch (const std::exception& e) {
    // Not through LogError: a failing report must not report itself.
    engine::Debug::LogError(std::string("error report failed: ") + e.what());
  }
}

void LogMgr::_LogToFile(std::string_view str) {
  // Held from the choice of the path to the failure notice, since both touch shared state.
  std::lock_guard<std::mutex> lock(oLockLogFile);
  if (sLogFilePath.empty()) {
    engine::Engine* eng = engine::Engine::Current();
    std::string dir = eng ? eng->app().persistentDataPath : std::string();
    sLogFilePath = dir.empty() ? "LogMgr.txt" : dir + "/LogMgr.txt";
  }
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char when[16];
  std::strftime(when, sizeof when, "%H:%M", &tm);
  std::ofstream f(sLogFilePath, std::ios::app | std::ios::binary);
  if (f) {
    f << when << "  " << str << "\n\n";
    // Pushes the buffered text out now, so that a failed write shows in the stream state tested
    // next.
    f.flush();
  }
  if (!f && !gFileErrorShown) {
    // The line is lost; say so once on the console rather than on every line.
    gFileErrorShown = true;
    engine::Debug::LogWarning("LogMgr: cannot write " + sLogFilePath);
  }
}
