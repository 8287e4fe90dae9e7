// The hooks of the automatic guide (features/quest): the towns step its queue and resume it,
// the hub drops it, the world map and the battle entrances read what it remembers.
#include "app/Wiring.h"

#include "Def/Common.pb.h"
#include "features/quest/FunctionGuideStatus.h"
#include "features/quest/GuideActionMgr.h"
#include "features/quest/GuideLuaBinding.h"
#include "features/quest/UIQuestGuidePanel.h"
#include "features/social/ChatMgr.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyScene.h"
#include "lobby/UILobby.h"
#include "lobby/UIWorldMap.h"

void WireGuide() {
  GuideLuaBinding::Publish();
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
  // The hub's quest-guide command guides the quest its tracker shows.
  UILobby::fnInvokeQuestGuide = [] {
    UILobby* hub = Lobby::UI();
    engine::GameObject* go = hub ? hub->plQuestGuide.Get() : nullptr;
    UIQuestGuidePanel* panel = go ? go->GetComponent<UIQuestGuidePanel>() : nullptr;
    const RoleQuest* rq = panel && panel->mCurQuest ? &*panel->mCurQuest : nullptr;
    GuideActionMgr::Instance().InvokeQuestGuide(rq, false);
  };
  UIQuestGuidePanel::fnSendChat = [](const std::string& text, int32_t ch) {
    ChatMgr::Instance().SendChat(text, ch);
  };
}
