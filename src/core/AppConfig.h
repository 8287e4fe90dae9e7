#pragma once
// Build constants (protocol and package versions, zone tag, currency format) and the
// values made from them: the hot-update base address, the zone name and price texts.
#include <cstdint>
#include <string>

class AppConfig {
 public:
  static inline const std::string sProtoVer = "1.10.0";
  static inline const std::string sPackageVer = "001";
  static inline const std::string sLoginMode = "dev";
  static inline const std::string sPlatformZoneOverride = "zorvik_gh";
  static inline const std::string sCurrencyFormat = "{0}元";

  // The channel's update address (test address when the preference "Test" is "1") with
  // the package version folder and "android2/".
  static std::string GetUpdateWWW();
  static std::string GameZoneName();
  static std::string GetBTDesc();
  // 600 gives "6元", 650 gives "6.50元".
  static std::string FormatCurrency(int32_t cents);
};
