#pragma once
// The engine's own console log. Game code logs through its own logger; the engine writes
// here for failures it catches itself (a throwing hook, a bad template). The sink is
// replaceable so that tests and the client can capture the lines.
#include <exception>
#include <functional>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

class Debug {
 public:
  using Sink = std::function<void(LogType, std::string_view)>;
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  // Writes the message of the exception currently held by `e`.
  static void LogException(std::exception_ptr e, std::string_view context = {});
  // Installs a sink; an empty one restores the default (stderr). Returns the previous one.
  static Sink SetSink(Sink s);
};

}  // namespace engine
