#pragma once
// Where the client's writable and packaged files live, from the current engine's
// application facts. Main thread.
#include <string>

class EnginePlatformUtils {
 public:
  // Persistent data folder + "/" + AppConfig::sPackageVer + "/"; empty without an engine.
  static std::string GetPersistPath();
  // "jar:file://" + packaged data folder + "!/assets/"; nothing reads through it.
  static std::string GetStreamingAssetsPath();
};
