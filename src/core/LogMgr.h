#pragma once
// The client's one logger. A line passes when the filter word holds its level bit and at
// least one of its channel bits; it then goes to the selected target: the engine console
// (engine::Debug) or "LogMgr.txt" in the persistent data folder. Errors and caught
// exceptions are also reported to the game server, each distinct text once per process,
// through a hook that the process root installs (nothing is reported without it).
// Called on the main thread; file appends are locked so that they never interleave.
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class LogMgr {
 public:
  // Channels.
  static constexpr uint32_t LOG_SYSTEM = 0x1;
  static constexpr uint32_t LOG_PLATFORMSDK = 0x2;
  static constexpr uint32_t LOG_NETWORK = 0x4;
  static constexpr uint32_t LOG_FUNCTION = 0x8;
  static constexpr uint32_t LOG_UI = 0x10;
  static constexpr uint32_t LOG_BATTLE = 0x20;
  static constexpr uint32_t LOG_LUADEBUG = 0x40;
  static constexpr uint32_t LOG_LUA = 0x80;
  static constexpr uint32_t LOG_DEBUG = 0x100;
  static constexpr uint32_t LOG_AN = 0x200;
  // Levels.
  static constexpr uint32_t LOGL_NORM = 0x1000;
  static constexpr uint32_t LOGL_WARN = 0x4000;
  static constexpr uint32_t LOGL_ERR = 0x8000;
  // Targets.
  static constexpr int32_t LOGTARG_NONE = 0;
  static constexpr int32_t LOGTARG_FILE = 1;
  static constexpr int32_t LOGTARG_SCREEN = 2;
  static constexpr int32_t LOGTARG_GM = 3;
  static constexpr int32_t LOGTARG_CONSOLE = 4;
  static constexpr int32_t LOGTARG_MAX = 5;

  static inline uint32_t nFilter = 0xFFFFFFFFu;
  static inline int32_t nLogOutType = LOGTARG_CONSOLE;
  // Empty until the first file write, which takes the current engine's persistent data
  // folder + "/LogMgr.txt"; a caller may set it before.
  static inline std::string sLogFilePath;
  static inline std::mutex oLockLogFile;
  // Texts already reported to the server; never cleared while the process runs.
  static inline std::set<std::string, std::less<>> mapErrors;
  static inline std::vector<std::string> lstLoadingLog;

  static void SetFilter(uint32_t filt, bool on);
  static void Log(uint32_t filt, std::string_view msg);
  static void LogWarning(uint32_t filt, std::string_view msg);
  static void LogError(uint32_t filt, std::string_view msg);
  // Always written to the console as an error (whatever the filter and target), then
  // reported. C++ keeps no stack trace, so the text is the exception's message.
  static void LogException(const std::exception& ex);
  static void LogException(std::exception_ptr ex);
  static void LogErrorToServer(std::string_view msg);

  static void LogCacheProfiling(std::string_view) {}
  static void LogCachePrint() {}
  static void LogCacheClear() { lstLoadingLog.clear(); }

  // The server report: `canReport` says whether a role is logged in; `send` sends the
  // error event. Either empty: nothing is reported.
  static void SetServerReportHook(std::function<bool()> canReport, std::function<void(const std::string&)> send);

  static void _LogToFile(std::string_view str);

 private:
  static void Write(uint32_t level, uint32_t filt, std::string_view msg);
};
