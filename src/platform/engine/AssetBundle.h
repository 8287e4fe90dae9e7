#pragma once
// The asset-bundle container: named assets (text, bytes, templates) in one blob.
//
// Format, all integers little-endian:
//   magic "ABN1" (4 bytes) | u32 asset count
//   per asset: u8 kind (0 bytes, 1 text, 2 template) | u16 name length | name (UTF-8)
//              | u32 data length | data
//   u32 CRC-32 (zlib) of every byte before it
// Names are unique. The reader checks every length against the blob and the checksum, so
// a truncated or corrupt bundle is rejected as a whole with an error text.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Template;

enum class AssetKind : uint8_t { Bytes = 0, Text = 1, Template = 2 };

class AssetBundle {
 public:
  struct Asset {
    AssetKind kind;
    std::string data;
  };

  static std::unique_ptr<AssetBundle> LoadFromMemory(std::string_view blob, std::string* err);
  static std::unique_ptr<AssetBundle> LoadFromFile(const std::string& path, std::string* err);

  bool Contains(std::string_view name) const { return mAssets.find(name) != mAssets.end(); }
  std::vector<std::string> GetAllAssetNames() const;
  const Asset* Find(std::string_view name) const;
  std::optional<std::string> LoadText(std::string_view name) const;   // text or bytes
  std::optional<std::string> LoadBytes(std::string_view name) const;  // any kind
  std::shared_ptr<Template> LoadTemplate(std::string_view name, std::string* err = nullptr) const;

 private:
  std::map<std::string, Asset, std::less<>> mAssets;
};

// Builds the container; used by tools/ and by tests.
class AssetBundleWriter {
 public:
  // False when the name is empty, too long or already present.
  bool Add(std::string name, AssetKind kind, std::string data);
  std::string Finish() const;

 private:
  std::vector<std::pair<std::string, AssetBundle::Asset>> mAssets;
};

}  // namespace engine
