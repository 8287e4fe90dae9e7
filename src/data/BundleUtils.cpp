/*
 * Reads bundle files into memory, opens them as asset bundles and computes MD5 digests. Opening a
 * bundle goes through a name check, a raw read, optional deciphering and parsing; if a step fails,
 * the caller gets null and the log a line. The raw read tries the persist folder before the
 * packaged resources, so a readable file in the first hides its packaged twin. The digest
 * functions share one hex formatter and stand apart from the loading.
 */
#include "data/BundleUtils.h"

#include <nettle/md5.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/LogMgr.h"
#include "data/EncryptUtil.h"
#include "data/EnginePlatformUtils.h"
#include "platform/engine/AsciiLower.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

std::optional<std::string> BundleUtils::LoadFileContent(std::string_view sFile) {
  std::string persist = EnginePlatformUtils::GetPersistPath();
  if (!persist.empty()) {
    std::string path = persist;
    if (sFile.empty() || sFile[0] != '/') path += "/";  // the doubled separator is harmless
    path += sFile;
    std::error_code ec;
    std::ifstream in;
    // A directory can open as a stream on some platforms and then fail on reading, so it is ruled
    // out beforehand.
    if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
    if (in.is_open()) {
      std::ostringstream bytes;
      bytes << in.rdbuf();
      // An empty file counts as content and is returned as such; once a file is open, only a read
      // error leads on to the packaged copy.
      if (!in.bad()) return std::move(bytes).str();
    }
  }
  std::string_view name = sFile;
  constexpr std::string_view kEnding = ".bytes";
  if (name.size() >= kEnding.size() && name.substr(name.size() - kEnding.size()) == kEnding)
    name.remove_suffix(kEnding.size());
  engine::Engine* e = engine::Engine::Current();
  if (!e) return std::nullopt;
  return e->resources().LoadText(std::string(sBundleDirInResources) + std::string(name));
}

std::unique_ptr<engine::AssetBundle> BundleUtils::BundleFromFile(std::string_view sFile, bool bDecrypt) {
  const std::string name = engine::AsciiLower(sFile);
  if (!engine::IsSafeRelativePath(name)) {
    // A name built from table or server text must not leave the bundle folders.
    LogMgr::LogError(LogMgr::LOG_DEBUG, "Bundle name refused:" + name);
    return nullptr;
  }
  std::unique_ptr<engine::AssetBundle> bundle;
  try {
    if (auto bytes = LoadFileContent(name)) {
      std::optional<std::string> plain;
      if (bDecrypt)
        plain = EncryptUtil::Instance().DecryptStringFromBytes_Aes(*bytes);
      else
        plain = std::move(bytes);
      if (plain) {
        std::string err;
        bundle = engine::AssetBundle::LoadFromMemory(*plain, &err);
        // Thrown to share the catch below, so a bundle that won't open logs its reason and then
        // the general line.
        if (!bundle) throw std::runtime_error(err);
      }
    }
  } catch (const std::exception& ex) {
    LogMgr::LogError(LogMgr::LOG_DEBUG, ex.what());
    bundle.reset();
  }
  if (!bundle) LogMgr::LogError(LogMgr::LOG_DEBUG, "Reading:" + name + " from persist file failed");
  return bundle;
}

namespace {
std::string DigestHex(md5_ctx& ctx) {
  uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (uint8_t b : digest) {
    // High half first: the byte 0x3f gives "3f", and 16 bytes give 32 digits.
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}
}  // namespace

std::string BundleUtils::MD5Hex(std::string_view data) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, data.size(), reinterpret_cast<const uint8_t*>(data.data()));
  return DigestHex(ctx);
}

std::string BundleUtils::GetMD5HashOfFile(const std::string& fileName) {
  try {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + fileName);
    md5_ctx ctx;
    md5_init(&ctx);
    char buf[64 * 1024];
    while (in) {
      in.read(buf, sizeof buf);
      // The last read is usually short and ends the loop, yet its bytes still count: 100000 bytes
      // arrive as 65536 and then 34464.
      md5_update(&ctx, static_cast<size_t>(in.gcount()), reinterpret_cast<const uint8_t*>(buf));
    }
    if (in.bad()) throw std::runtime_error("cannot read " + fileName);
    return DigestHex(ctx);
  } catch (const std::exception& ex) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, ex.what());
    return {};
  }
}
