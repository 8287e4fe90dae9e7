/*
 * Looks a resource up in the map of its kind and falls back to a file under the data folder. The
 * loaders share one path: a registered or cached entry, then FileFor to check the name, then an
 * ending appended and the file read. Templates, clips and controllers made from files join the
 * same maps as registered ones. Texts read from files are not kept, nor are failed lookups, so
 * later calls go to the disk again.
 */
#include "platform/engine/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/engine/AnimatorController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Template.h"
#include "platform/engine/Video.h"

namespace engine {

std::optional<std::string> ReadFileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file gives an empty string, not nullopt, so callers can tell it from one that did not
  // open. Binary mode keeps line endings as they are.
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool IsSafeRelativePath(std::string_view path) {
  // A backslash is a separator on some devices and a name character on others: refused.
  if (path.empty() || path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos)
    return false;
  std::filesystem::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  // Compares whole path parts, so "a/../b" is refused while "a..b/c" passes.
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}

// Assignment replaces an earlier entry under the path, even one cached from a file; holders of the
// old pointer keep the old template.
void Resources::RegisterTemplate(std::string path, std::shared_ptr<Template> t) { mTemplates[std::move(path)] = std::move(t); }

void Resources::RegisterText(std::string path, std::string text) { mTexts[std::move(path)] = std::move(text); }

std::optional<std::filesystem::path> Resources::FileFor(std::string_view path) const {
  // Without a data folder no path names a file: the path is not even taken apart.
  if (mDataPath.empty() || !IsSafeRelativePath(path)) return std::nullopt;
  return mDataPath / "Resources" / std::filesystem::path(path);
}

std::shared_ptr<Template> Resources::LoadTemplate(std::string_view path) {
  auto it = mTemplates.find(path);
  // The entry is returned as found, so a path registered with a null pointer gives null without a
  // look at the file.
  if (it != mTemplates.end()) return it->second;
  auto file = FileFor(path);
  if (!file) return nullptr;
  *file += ".json";
  auto text = ReadFileText(*file);
  if (!text) return nullptr;
  std::string err;
  auto t = Template::FromJson(*text, &err);
  // A malformed file is not cached, so each further load parses and logs it again until the file
  // is mended.
  if (!t) {
    Debug::LogError("template " + std::string(path) + ": " + err);
    return nullptr;
  }
  mTemplates.emplace(std::string(path), t);
  return t;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  auto it = mTexts.find(path);
  if (it != mTexts.end()) return it->second;
  auto file = FileFor(path);
  if (!file) return std::nullopt;
  for (const char* ext : {"", ".txt", ".xml", ".json", ".lua", ".bytes"}) {
    auto p = *file;
    // Appends to the name instead of replacing an extension: "menu.v2" becomes "menu.v2.txt" and
    // keeps its ".v2".
    p += ext;
    std::error_code ec;
    // With the empty ending the path may name a directory, which this check passes over; the error
    // code form reports a failed query without throwing. A file that cannot be read lets the next
    // ending have its turn.
    if (std::filesystem::is_regular_file(p, ec))
      if (auto t = ReadFileText(p)) return t;
  }
  return std::nullopt;
}

void Resources::RegisterAudioClip(std::string path, std::shared_ptr<AudioClip> clip) {
  mClips[std::move(path)] = std::move(clip);
}

void Resources::RegisterVideoClip(std::string path, std::shared_ptr<VideoClip> clip) {
  mVideoClips[std::move(path)] = std::move(clip);
}

std::shared_ptr<VideoClip> Resources::LoadVideoClip(std::string_view path) {
  auto it = mVideoClips.find(path);
  if (it != mVideoClips.end()) return it->second;
  auto file = FileFor(path);
  if (!file) return nullptr;
  auto p = *file;
  p += ".mp4";
  // The file is read only to learn that it can be; its bytes are dropped.
  if (!ReadFileText(p)) return nullptr;
  // The ending was added to the copy p, so "intro/logo" gives the clip "logo", not "logo.mp4".
  auto clip = std::make_shared<VideoClip>(VideoClip{file->filename().string()});
  mVideoClips.emplace(std::string(path), clip);
  return clip;
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view path) {
  auto it = mClips.find(path);
  if (it != mClips.end()) return it->second;
  auto file = FileFor(path);
  if (!file) return nullptr;
  // The first readable ending wins: with both shot.wav and shot.ogg present, the .wav is used.
  for (const char* ext : {".wav", ".ogg", ".mp3"}) {
    auto p = *file;
    p += ext;
    if (auto bytes = ReadFileText(p)) {
      auto clip = AudioClip::FromFileBytes(file->filename().string(), *bytes);
      mClips.emplace(std::string(path), clip);
      return clip;
    }
  }
  return nullptr;
}

}  // namespace engine

namespace engine {

void Resources::RegisterAnimatorController(std::string path, std::shared_ptr<const AnimatorController> c) {
  mControllers[std::move(path)] = std::move(c);
}

std::shared_ptr<const AnimatorController> Resources::LoadAnimatorController(std::string_view path) {
  if (auto it = mControllers.find(path); it != mControllers.end()) return it->second;
  auto file = FileFor(path);
  if (!file) return nullptr;
  *file += ".controller";
  auto text = ReadFileText(*file);
  if (!text) return nullptr;
  std::string err;
  std::shared_ptr<const AnimatorController> c = AnimatorController::FromJson(*text, std::string(path), &err);
  if (!c) {
    Debug::LogError("animator controller " + std::string(path) + ": " + err);
    return nullptr;
  }
  mControllers.emplace(std::string(path), c);
  return c;
}

}  // namespace engine
