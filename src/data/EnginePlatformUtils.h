#pragma once
// Where the client's writable and packaged files live, from the current engine's
// application facts. Main thread.
#include <string>

class EnginePlatformUtils {
 public:
  // The package version folder inside the persistent data folder; mirrors
  // AppConfig.sPackageVer until the application settings carry it.
  static inline std::string sPackageVer = "001";

  // Persistent data folder + "/" + package version + "/"; empty without an engine.
  static std::string GetPersistPath();
  // "jar:file://" + packaged data folder + "!/assets/"; nothing reads through it.
  static std::string GetStreamingAssetsPath();
};
