/*
 * Drives the settings form and a round trip between two towns by pressing the widgets a player
 * would press. Play is a coroutine that passes one run to each wait; a wait that fails marks the
 * run as given up, and Play and _Travel test that mark before they use the form they waited for.
 * The settings come first, then _Travel runs twice: out to whichever other town the map offers,
 * and back to the scene noted before leaving.
 */
#include "AutoHubSettings.h"

#include <functional>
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

bool AutoHubSettings::Ready() const {
  UILobby* hub = Lobby::UI();
  return RoadInTown() && hub && !hub->GetActiveForm();
}

// Expects Ready() to have held just before the start, since the hub is used here without a null
// test.
engine::Routine AutoHubSettings::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoHubSettings";
  UILobby* hub = Lobby::UI();
  HubSettingsLog("opening the settings");
  hub->InvokeUISys();
  const std::function<bool()> shown = [] { return HubSettingsShown<UISystem>() != nullptr; };
  co_await RoadAwait(*run, shown, "the settings did not show");
  if (run->GaveUp()) co_return;
  UISystem* form = HubSettingsShown<UISystem>();
  if (widgets::Toggle* push = form->cbPushNotify.Get()) {
    HubSettingsLog(std::string("switching notifications ") + (push->value() ? "off" : "on"));
    widgets::Click(push->gameObject());
  }
  form->OnClose();
  // Noted before the first journey, because afterwards Lobby::Cur() stands for the other town.
  const int32_t home = Lobby::Cur() ? Lobby::Cur()->SceneIdx() : 0;
  co_await _Travel(*run, 0);
  if (run->GaveUp()) co_return;
  co_await _Travel(*run, home);
  if (!run->GaveUp()) HubSettingsLog("back on the town road");
}

engine::Routine AutoHubSettings::_Travel(RoadRun& run, int32_t to) {
  const std::function<bool()> bare = [] {
    UILobby* hub = Lobby::UI();
    return RoadInTown() && hub && !hub->GetActiveForm();
  };
  co_await RoadAwait(run, bare, "a form stayed over the hub");
  if (run.GaveUp()) co_return;
  HubSettingsLog("opening the world map");
  Lobby::UI()->InvokeWorldMap();
  const std::function<bool()> mapShown = [] { return HubSettingsShown<UIWorldMap>() != nullptr; };
  co_await RoadAwait(run, mapShown, "the world map did not show");
  if (run.GaveUp()) co_return;
  UIWorldMap* map = HubSettingsShown<UIWorldMap>();
  const int32_t here = Lobby::Cur() ? Lobby::Cur()->SceneIdx() : 0;
  int32_t target = 0;
  for (auto& h : map->arBtns)
    if (UIWorldMapBtn* b = h.Get(); b && b->nSceneIdx != here && (to == 0 || b->nSceneIdx == to)) {
      target = b->nSceneIdx;
      HubSettingsLog("travelling by the map to scene " + std::to_string(target));
      widgets::Click(b->gameObject());
      break;
    }
  // target stays 0 when no button matched, so nothing was clicked and there is no arrival to wait
  // for.
  if (target == 0) {
    run.GiveUp("the map has no other town");
    co_return;
  }
  const double from = engine().time().time;
  const std::function<bool()> arrived = [target] { return RoadInTown() && Lobby::Cur()->SceneIdx() == target; };
  while (!arrived() && engine().time().time - from < kJourneySeconds) co_await engine::NextFrame();
  if (!arrived()) run.GiveUp("the journey to scene " + std::to_string(target) + " did not arrive");
  else if (to == 0) HubSettingsLog("arrived in scene " + std::to_string(target));
}
