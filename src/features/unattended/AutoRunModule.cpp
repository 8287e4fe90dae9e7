/*
 * Static shortcuts to the driver's logger and the active scene, for callers that hold no engine
 * reference.
 */
#include "features/unattended/AutoRunModule.h"

#include "features/unattended/AutoRunScript.h"
#include "platform/engine/Engine.h"

AutoRunLogger* AutoRunModule::Logger() { return AutoRunScript::GetLogger(); }

std::string AutoRunModule::ActiveSceneName() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->scenes().GetActiveScene().name : std::string();
}

// Returns -1 without an engine, so callers should check before using it.
int AutoRunModule::ActiveSceneIndex() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->scenes().GetActiveScene().buildIndex : -1;
}
