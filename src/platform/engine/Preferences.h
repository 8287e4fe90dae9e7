#pragma once
// The typed key-value preference store (int, float, string), persisted as JSON in
// "<persistent data folder>/prefs.json". A read of a missing key, or of a key stored with
// another type, gives the caller's default. Changes are written at Save(), at the end of
// any frame that changed something, and when the engine shuts down; the write goes through
// a temporary file and a rename so that a crash never leaves a torn file.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
 public:
  explicit Preferences(std::filesystem::path file);

  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  void SetInt(std::string_view key, int v);
  void SetFloat(std::string_view key, float v);
  void SetString(std::string_view key, std::string_view v);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  void Save();
  bool Dirty() const { return mDirty; }
  const std::filesystem::path& File() const { return mFile; }

 private:
  using Value = std::variant<int, float, std::string>;
  void Load();
  std::filesystem::path mFile;
  std::map<std::string, Value, std::less<>> mValues;
  bool mDirty = false;
};

}  // namespace engine
