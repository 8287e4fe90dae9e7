// The hooks of the automatic guide (features/quest): the towns step its queue and resume it,
// the hub drops it, the world map and the battle entrances read what it remembers.
#include "app/Wiring.h"

#include "Def/Common.pb.h"
#include "features/quest/FunctionGuideStatus.h"
#include "features/quest/GuideActionMgr.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyScene.h"
#include "lobby/UILobby.h"
#include "lobby/UIWorldMap.h"

void WireGuide() {
  Lobby::IsGuideBlockingInput = [] { return FunctionGuideStatus::Instance().IsBlockingInput(); };
  Lobby::GuideOnUpdate = [](float dt) { GuideActionMgr::Instance().OnUpdate(dt); };
  Lobby::GuideNotifyLobbyChange = [] { GuideActionMgr::Instance().NotifyLobbyChange(); };
  UILobby::fnGuideClear = [] { GuideActionMgr::Instance().Clear(); };
  UIWorldMap::fnGuideChangeScenePending = [] { return GuideActionMgr::Instance().bChangeSceneFlag; };
  // A guided quest that asks for a level pass presets the stage selection to that level.
  LobbyScene::GuideSceneQuestArg = []() -> std::string {
    const auto& q = GuideActionMgr::Instance().mCurQuest;
    if (!q || !q->detail || q->src.status() != Def::QUEST_STATUS_ACCEPTED) return {};
    if (q->detail->end_evt() != Def::EVENT_SCENE_PASS) return {};
    return std::to_string(q->detail->end_arg_a());
  };
}
