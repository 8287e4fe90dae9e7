#pragma once
// The client executable's console, the engine console's sink. "all": every line on stderr,
// tagged by kind. "road": the road's steps (the system channel's lines) on stdout and
// warnings and errors on stderr, each without the logger's channel wrapper; every line,
// shown or not, also goes to the log file (LogMgr's file path), so the details stay there.
// Main thread.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/engine/Debug.h"

class ConsoleLog {
 public:
  enum class Mode { all, road };
  enum class Stream { none, out, err };
  // Where one line goes and as what.
  struct Route {
    Stream eStream = Stream::none;
    std::string sShown;  // what the console prints
    bool bFile = false;
  };

  explicit ConsoleLog(Mode m, std::FILE* out = stdout, std::FILE* err = stderr) : mMode(m), mOut(out), mErr(err) {}
  static Route RouteOf(Mode m, engine::LogType t, std::string_view text);
  void Line(engine::LogType t, std::string_view text);
  // Logs a line at info level on the system channel, and prints it on the out stream when
  // the console has not put it there (other mode, log level or target).
  void Say(const std::string& line);

 private:
  Mode mMode;
  std::FILE* mOut;
  std::FILE* mErr;
  bool bLastOnStdout = false;
};
