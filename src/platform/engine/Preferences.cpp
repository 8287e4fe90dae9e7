/*
 * Keeps the values in a map in memory and moves them to and from a JSON object whose entries carry
 * a type tag. The constructor loads once; after that the setters and deletions touch only the map
 * and raise the dirty flag. Save writes the whole map and lowers the flag only once the rename has
 * succeeded, so a failed write stays pending.
 */
#include "platform/engine/Preferences.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Debug.h"

namespace engine {

Preferences::Preferences(std::filesystem::path file) : mFile(std::move(file)) { Load(); }

void Preferences::Load() {
  std::ifstream in(mFile, std::ios::binary);
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions off, broken text parses to a discarded value, which is not an object, so it
  // takes the same way out as a valid document of another kind.
  nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, false);
  if (!doc.is_object()) {
    Debug::LogWarning("preferences file unreadable, starting empty: " + mFile.string());
    return;
  }
  for (auto& [k, v] : doc.items()) {
    // Entries not shaped like {"t": "i", "v": 3} are skipped one by one and the rest still load.
    // Skipped ones vanish from the file at the next Save, which writes just the map.
    if (!v.is_object() || !v.contains("t") || !v.contains("v")) continue;
    const auto& t = v["t"];
    const auto& val = v["v"];
    if (t == "i" && val.is_number_integer()) mValues[k] = val.get<int>();
    else if (t == "f" && val.is_number()) mValues[k] = val.get<float>();
    else if (t == "s" && val.is_string()) mValues[k] = val.get<std::string>();
  }
}

template <class T>
static const T* Typed(const std::map<std::string, std::variant<int, float, std::string>, std::less<>>& m,
                      std::string_view key) {
  auto it = m.find(key);
  // get_if gives null when the variant holds another type: a stored int 3 read as a float yields
  // the default, not 3.0.
  return it == m.end() ? nullptr : std::get_if<T>(&it->second);
}

int Preferences::GetInt(std::string_view key, int def) const {
  const int* v = Typed<int>(mValues, key);
  return v ? *v : def;
}
float Preferences::GetFloat(std::string_view key, float def) const {
  const float* v = Typed<float>(mValues, key);
  return v ? *v : def;
}
std::string Preferences::GetString(std::string_view key, std::string_view def) const {
  const std::string* v = Typed<std::string>(mValues, key);
  return v ? *v : std::string(def);
}
void Preferences::SetInt(std::string_view key, int v) {
  mValues[std::string(key)] = v;
  mDirty = true;
}
void Preferences::SetFloat(std::string_view key, float v) {
  mValues[std::string(key)] = v;
  mDirty = true;
}
void Preferences::SetString(std::string_view key, std::string_view v) {
  mValues[std::string(key)] = std::string(v);
  mDirty = true;
}
// True whatever the stored type, so a typed read of the same key may still give its default.
bool Preferences::HasKey(std::string_view key) const { return mValues.find(key) != mValues.end(); }
void Preferences::DeleteKey(std::string_view key) {
  auto it = mValues.find(key);
  if (it != mValues.end()) {
    mValues.erase(it);
    mDirty = true;
  }
}
void Preferences::DeleteAll() {
  mValues.clear();
  mDirty = true;
}

void Preferences::Save() {
  if (mFile.empty()) return;
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [k, v] : mValues) {
    if (auto* i = std::get_if<int>(&v)) doc[k] = {{"t", "i"}, {"v", *i}};
    else if (auto* f = std::get_if<float>(&v)) doc[k] = {{"t", "f"}, {"v", *f}};
    else doc[k] = {{"t", "s"}, {"v", std::get<std::string>(v)}};
  }
  std::error_code ec;
  // The error code is not looked at here; if the folder is missing, opening the temporary file
  // fails and is logged.
  std::filesystem::create_directories(mFile.parent_path(), ec);
  auto tmp = mFile;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    // The replace handler writes U+FFFD for invalid UTF-8 in a stored string, where the default
    // handler would throw.
    out << doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!out) {
      Debug::LogError("cannot write preferences: " + tmp.string());
      return;
    }
  }
  std::filesystem::rename(tmp, mFile, ec);
  if (ec) {
    Debug::LogError("cannot write preferences: " + mFile.string());
    return;
  }
  mDirty = false;
}

}  // namespace engine
