#include "AutoHubSettings.h"

#include <string>

#include "AutoForms.h"
#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UISystem.h"
#include "lobby/UIWorldMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Toggle.h"

namespace {
void HubSettingsLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoHubSettings: " + text); }

template <class T>
T* HubSettingsShown() {
  engine::Engine* e = engine::Engine::Current();
  return e ? ShownForm<T>(*e) : nullptr;
}
}  // namespace

void AutoHubSettings::_GiveUp(const char* what) {
  HubSettingsLog(std::string("gave up: ") + what);
  mStage = Stage::done;
}

bool AutoHubSettings::_Travel(int32_t to) {
  UILobby* hub = Lobby::UI();
  if (!bMapAsked) {
    if (hub->GetActiveForm()) return false;
    HubSettingsLog("opening the world map");
    hub->InvokeWorldMap();
    bMapAsked = true;
    return false;
  }
  UIWorldMap* map = HubSettingsShown<UIWorldMap>();
  if (!map) return false;
  const int32_t here = Lobby::Cur()->SceneIdx();
  for (auto& h : map->arBtns)
    if (UIWorldMapBtn* b = h.Get(); b && b->nSceneIdx != here && (to == 0 || b->nSceneIdx == to)) {
      nTarget = b->nSceneIdx;
      HubSettingsLog("travelling by the map to scene " + std::to_string(nTarget));
      widgets::Click(b->gameObject());
      bMapAsked = false;
      return true;
    }
  _GiveUp("the map has no other town");
  return true;
}

void AutoHubSettings::Update() {
  if (mStage == Stage::done) return;
  mTime += engine().time().deltaTime;
  Lobby* town = Lobby::Cur();
  UILobby* hub = Lobby::UI();
  const bool inTown = town && town->bMainRoleBuiltAlready && hub;
  switch (mStage) {
    case Stage::wait: {
      if (Held() || !inTown || hub->GetActiveForm()) {
        mTime = 0;
        return;
      }
      HubSettingsLog("opening the settings");
      hub->InvokeUISys();
      mStage = Stage::settings;
      mTime = 0;
      return;
    }
    case Stage::settings: {
      UISystem* form = HubSettingsShown<UISystem>();
      if (!form) break;
      if (widgets::Toggle* push = form->cbPushNotify.Get()) {
        HubSettingsLog(std::string("switching notifications ") + (push->value() ? "off" : "on"));
        widgets::Click(push->gameObject());
      }
      form->OnClose();
      mStage = Stage::closing;
      mTime = 0;
      return;
    }
    case Stage::closing:
      if (!inTown || hub->GetActiveForm()) break;
      nHome = town->SceneIdx();
      nTarget = 0;
      mStage = Stage::map;
      mTime = 0;
      return;
    case Stage::map:
      if (!inTown) break;
      if (!_Travel(nTarget)) break;
      if (mStage == Stage::map) {
        mStage = Stage::travelling;
        mTime = 0;
      }
      return;
    case Stage::travelling:
      if (!inTown || town->SceneIdx() != nTarget) break;
      if (nTarget == nHome) {
        HubSettingsLog("back on the town road");
        mStage = Stage::done;
        return;
      }
      HubSettingsLog("arrived in scene " + std::to_string(nTarget));
      nTarget = nHome;
      mStage = Stage::map;
      mTime = 0;
      return;
    case Stage::done:
      return;
  }
  if (mTime > kStepSeconds) _GiveUp("a step did not come in time");
}
