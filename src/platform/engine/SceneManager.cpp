/*
 * Keeps a table of scenes keyed by build index and turns a load request into a pending index;
 * nothing is built here, as both LoadScene overloads only check the table and overwrite mPending.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Debug.h"

namespace engine {

void SceneManager::RegisterScene(std::string name, int buildIndex, std::string sceneFile) {
  mScenes[buildIndex] = {std::move(name), std::move(sceneFile), nullptr};
}

void SceneManager::RegisterScene(std::string name, int buildIndex, Builder builder) {
  mScenes[buildIndex] = {std::move(name), {}, std::move(builder)};
}

std::optional<Scene> SceneManager::GetSceneByName(std::string_view name) const {
  // The map is walked in build-index order, so when two scenes share a name the lower index is
  // returned.
  for (auto& [idx, e] : mScenes)
    if (e.name == name) return Scene{e.name, idx};
  return std::nullopt;
}

bool SceneManager::LoadScene(std::string_view name) {
  auto s = GetSceneByName(name);
  if (!s) {
    Debug::LogError("scene not registered: " + std::string(name));
    return false;
  }
  mPending = s->buildIndex;
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  if (!mScenes.count(buildIndex)) {
    Debug::LogError("scene not registered: build index " + std::to_string(buildIndex));
    return false;
  }
  mPending = buildIndex;
  return true;
}

}  // namespace engine
