#pragma once
// Access to the client's bundle files: the persist folder first (files of the resource hot
// update), then the copy packaged with the application (the resource "Bundles/android/"
// + the name without ".bytes"). The six configuration bundles are deciphered on the way
// (EncryptUtil). Failures are logged on LOG_DEBUG and give none. Main thread; needs a
// current engine for the paths.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/AssetBundle.h"

class BundleUtils {
 public:
  static constexpr std::string_view sBundleDirInResources = "Bundles/android/";

  // The raw bytes of a bundle file; the name is used as given.
  static std::optional<std::string> LoadFileContent(std::string_view sFile);
  // Lower-cases the name, reads, deciphers when asked and opens the bundle. A name with
  // "..", a root or a backslash is refused (logged, none).
  static std::unique_ptr<engine::AssetBundle> BundleFromFile(std::string_view sFile, bool bDecrypt);
  // MD5 of the file at the full path as 32 lower-case hex digits; empty when unreadable.
  static std::string GetMD5HashOfFile(const std::string& fileName);
  // MD5 of the bytes as 32 lower-case hex digits.
  static std::string MD5Hex(std::string_view data);
};
