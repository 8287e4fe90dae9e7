// The hooks of the feature areas (features).
#include "app/Wiring.h"

#include <map>
#include <memory>

#include "Def/Common.pb.h"
#include "app/Client.h"
#include "battle/Battle_WorldBoss.h"
#include "features/pve/AutoBattleStartParam.h"
#include "features/pve/UIBattleAutoProcess.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/RoleQuestMgr.h"
#include "features/quest/SysTimerConf.h"
#include "features/quest/WorldBossConf.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "login/LoginPreload.h"
#include "script/MainRoleScriptInterface.h"
#include "platform/engine/Object.h"

namespace {
// The hub hears quest changes through this; it holds the hub by handle.
struct HubQuestListener : RoleQuestMgr::Listener {
  explicit HubQuestListener(UILobby* hub) : mHub(hub) {}
  void OnQuestChanged() override {
    if (UILobby* hub = mHub.Get()) hub->OnQuestChanged();
  }
  engine::Handle<UILobby> mHub;
};

RoleQuestMgr* Quests() {
  Client* c = Client::Cur();
  return c ? c->mQuestMgr.get() : nullptr;
}
}  // namespace

// The quest, world-boss and system-timer tables, the hub's domination start from the schedule,
// the world-boss fight's boss HP and the hub's quest listener.
void WireFeatures() {
  QuestConfMgr::RegisterHolders();
  WorldBossConf::RegisterConfHolder();
  SysTimerConf::RegisterConfHolder();
  UILobby::fnSecondsBeforeDomanation = [] { return SysTimerConf::Instance().GetTimeBeforeDomanationStart(); };
  Battle_WorldBoss::fnGetHpByLvl = [](int32_t level) { return WorldBossConf::Instance().GetHpByLvl(level); };
  LoginPreload::RegisterComplete("QuestConfMgr", [] { return QuestConfMgr::Instance().data_complete(); });
  static std::map<UILobby*, std::unique_ptr<HubQuestListener>> hubListeners;
  UILobby::fnQuestListen = [](UILobby* hub, bool bListen) {
    RoleQuestMgr* quests = Quests();
    auto it = hubListeners.find(hub);
    if (it != hubListeners.end()) {
      if (quests) quests->RemoveListener(it->second.get());
      hubListeners.erase(it);
    }
    if (!bListen || !quests) return;
    auto ls = std::make_unique<HubQuestListener>(hub);
    quests->AddListener(ls.get());
    hubListeners[hub] = std::move(ls);
  };
  UILobby::fnHasMonthQuest = [] {
    RoleQuestMgr* quests = Quests();
    return quests && quests->GetMonthQuestByTypeStatus(Def::QUEST_BOUNTY, Def::QUEST_STATUS_SUCCESS) != nullptr;
  };
  // The hub's sweep opener starts the report form's loop with the sweep it was given.
  UILobby::fnAutoProcStart = [](UIForm* fr, const std::any& param) {
    auto* form = dynamic_cast<UIBattleAutoProcess*>(fr);
    const auto* p = std::any_cast<AutoBattleStartParam>(&param);
    if (form && p) form->StartProc(*p);
  };
  ScriptInterface::MainRoleScriptInterface::fnStartSweep = [](int32_t nSceneIdx, int32_t nTicket, int32_t nYB) {
    if (UILobby* hub = Lobby::UI()) hub->InvokeUIBattleAutoProc(AutoBattleStartParam{nSceneIdx, nTicket, nYB});
  };
}
