#pragma once
// Scenes registered by name with a build index; their contents come from a scene file
// (JSON: {"objects": [<template object>, ...]}, a path under the packaged data folder) or
// from a builder function. A load requested now takes effect at the start of the next
// frame: every object not kept across loads is destroyed, the new scene's objects are
// built, then `sceneLoaded` fires once with the scene and the load mode.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Event.h"

namespace engine {

class Engine;

struct Scene {
  std::string name;
  int buildIndex = -1;
  bool IsValid() const { return buildIndex >= 0; }
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;

  // Registers or replaces the scene at `buildIndex`.
  void RegisterScene(std::string name, int buildIndex, std::string sceneFile);
  void RegisterScene(std::string name, int buildIndex, Builder builder);

  // False (and a logged error) for an unknown scene; the last request of a frame wins.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  bool LoadPending() const { return mPending.has_value(); }

  Scene GetActiveScene() const { return mActive; }
  int sceneCountInBuildSettings() const { return static_cast<int>(mScenes.size()); }
  std::optional<Scene> GetSceneByName(std::string_view name) const;

  Event<const Scene&, LoadSceneMode> sceneLoaded;

 private:
  friend class Engine;
  struct Entry {
    std::string name;
    std::string file;
    Builder builder;
  };
  std::map<int, Entry> mScenes;
  std::optional<int> mPending;
  Scene mActive;
};

}  // namespace engine
