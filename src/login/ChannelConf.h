#pragma once
// The channel table: per-platform addresses and flags. Empty until the channel tables load.
#include <string>

class ChannelConf {
 public:
  static std::string GetResUpdatetUrl() { return sResUpdateUrl; }
  static std::string GetResUpdatetTestUrl() { return sResUpdateTestUrl; }
  static std::string isBT() { return sIsBT; }

  static inline std::string sResUpdateUrl;
  static inline std::string sResUpdateTestUrl;
  static inline std::string sIsBT;
};
