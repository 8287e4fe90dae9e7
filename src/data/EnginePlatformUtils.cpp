/*
 * Builds both paths afresh from the current engine on each call; without one, the packaged path
 * keeps its prefix and suffix around nothing.
 */
#include "data/EnginePlatformUtils.h"

#include "core/AppConfig.h"
#include "platform/engine/Engine.h"

std::string EnginePlatformUtils::GetPersistPath() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return {};
  return e->app().persistentDataPath + "/" + AppConfig::sPackageVer + "/";
}

std::string EnginePlatformUtils::GetStreamingAssetsPath() {
  engine::Engine* e = engine::Engine::Current();
  return "jar:file://" + (e ? e->app().dataPath : std::string()) + "!/assets/";
}
