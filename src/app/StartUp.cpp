/*
 * Brings up the process-wide objects in sequence and then hands over to the login scene, where a
 * step that returns null or false does not stop the later ones.
 */
#include "app/StartUp.h"

#include "app/Client.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "fx/CEffectManager.h"
#include "login/PlatformInterface.h"
#include "platform/engine/Engine.h"

// The root is looked up by name, so its SetName must keep matching the Find string.
void StartUp::Awake() {
  engine::Engine& eng = engine();
  if (!eng.Find("GameFramework")) {
    // Instantiating runs EngineFramework's set-up at once, so the root exists below.
    if (engine::GameObject* go = eng.Instantiate(eng.resources().LoadTemplate("Prefab/GameFramework")))
      go->SetName("GameFramework");
  }
  // Tested through Cur(), not by object name.
  if (!PubAudioPlayer::Cur()) {
    if (engine::GameObject* go = eng.Instantiate(eng.resources().LoadTemplate("Prefab/PubAudioPlayer"))) {
      go->SetName("PubAudioPlayer");
      LogMgr::Log(LogMgr::LOG_DEBUG, "Startup: Create PubAudio");
    }
  }
  // Runs on every Awake, with no check here for an earlier run.
  if (!CEffectManager::Initialize()) LogMgr::LogError(LogMgr::LOG_DEBUG, "EffectManager initialize fail");
  if (!PlatformInterface::bInited) PlatformInterface::InitPlatformObject();
  LoadToLogin();
}

void StartUp::LoadToLogin() {
  Client::PreProcLoadLevel();
  engine().scenes().LoadScene("Login");
}
