#pragma once
// The play driver's log: plain lines, and timed lines that tell how long each step of the
// road took since the one before. Debug channel only.
#include <string_view>

class AutoRunLogger {
 public:
  float lastTime = 0;  // engine time of the previous timed line

  void Log(std::string_view msg) const;
  // "<now>,tmcost=<since the previous timed line>,<msg>", one decimal each.
  void LogTime(std::string_view msg);
  float DeltaTime(float currentTime);
};
