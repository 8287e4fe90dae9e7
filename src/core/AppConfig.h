#pragma once
// Build constants (protocol and package versions, zone tag, currency format) and the
// values made from them: the hot-update base address, the zone name and price texts.
#include <cstdint>
#include <functional>
#include <string>

class AppConfig {
 public:
  static inline const std::string sProtoVer = "1.10.0";
  static inline const std::string sPackageVer = "001";
  static inline const std::string sLoginMode = "dev";
  static inline const std::string sPlatformZoneOverride = "zorvik_gh";
  static inline const std::string sCurrencyFormat = "{0}元";

  // What the channel configuration and the SDK say (update addresses, the "isBT" flag, the
  // platform name); they live in the login road, so the process wiring hands them over.
  // Unset, each reads as empty.
  struct ChannelSource {
    std::function<std::string()> fnResUpdateUrl;
    std::function<std::string()> fnResUpdateTestUrl;
    std::function<std::string()> fnBTDesc;
    std::function<std::string()> fnPlatformName;
  };
  static inline ChannelSource mChannel;

  // The channel's update address (test address when the preference "Test" is "1") with
  // the package version folder and "android2/".
  static std::string GetUpdateWWW();
  static std::string GameZoneName();
  static std::string GetBTDesc();
  // 600 gives "6元", 650 gives "6.50元".
  static std::string FormatCurrency(int32_t cents);
};
