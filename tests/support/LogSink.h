#pragma once
// Captures the engine console while a test runs; `onLine`, when set, is also told each line.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

struct ConsoleLine {
  engine::LogType type;
  std::string text;
  bool operator==(const ConsoleLine&) const = default;
};

class ConsoleCapture {
 public:
  ConsoleCapture() {
    mOld = engine::Debug::SetSink([this](engine::LogType t, std::string_view s) {
      lines.push_back({t, std::string(s)});
      if (onLine) onLine(lines.back());
    });
  }
  ~ConsoleCapture() { engine::Debug::SetSink(mOld); }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  std::vector<ConsoleLine> lines;
  std::function<void(const ConsoleLine&)> onLine;

 private:
  engine::Debug::Sink mOld;
};
