#pragma once
// Resources by path ("Prefab/GameFramework"): templates and texts registered by code take
// precedence over files under "<packaged data folder>/Resources/": a template is read from
// "<path>.json", a text from "<path>" with the first of the endings "", ".txt", ".xml",
// ".json", ".lua", ".bytes" that exists. Paths are relative; ".." and absolute paths are
// refused. Templates read from files are cached by path.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Template;
struct AudioClip;
struct VideoClip;
class AnimatorController;

class Resources {
 public:
  explicit Resources(std::filesystem::path dataPath) : mDataPath(std::move(dataPath)) {}

  void RegisterTemplate(std::string path, std::shared_ptr<Template> t);
  void RegisterText(std::string path, std::string text);
  // Null when there is none; a malformed file is logged and gives null.
  std::shared_ptr<Template> LoadTemplate(std::string_view path);
  std::optional<std::string> LoadText(std::string_view path) const;
  // An audio clip from "<path>" with ".wav", ".ogg" or ".mp3"; cached by path; null when none.
  std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);
  void RegisterAudioClip(std::string path, std::shared_ptr<AudioClip> clip);
  // A video clip from "<path>.mp4" (one second long, whatever the bytes); cached by path;
  // null when none.
  std::shared_ptr<VideoClip> LoadVideoClip(std::string_view path);
  void RegisterVideoClip(std::string path, std::shared_ptr<VideoClip> clip);
  // ---- animator controllers.
  // The controller at a path: registered, else the file "<path>.controller", cached by path.
  // Null when there is none; a malformed document is logged and gives null.
  std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view path);
  void RegisterAnimatorController(std::string path, std::shared_ptr<const AnimatorController> c);
  // The file a path would read, when it is a safe relative path.
  std::optional<std::filesystem::path> FileFor(std::string_view path) const;

 private:
  std::filesystem::path mDataPath;
  std::map<std::string, std::shared_ptr<Template>, std::less<>> mTemplates;
  std::map<std::string, std::string, std::less<>> mTexts;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> mClips;
  std::map<std::string, std::shared_ptr<VideoClip>, std::less<>> mVideoClips;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> mControllers;
};

// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> ReadFileText(const std::filesystem::path& p);
// True for a relative path without "..", root or drive parts or a backslash: the guard
// every resource and bundle name passes before a file is read.
bool IsSafeRelativePath(std::string_view path);

}  // namespace engine
