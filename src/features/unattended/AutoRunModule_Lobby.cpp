/*
 * Takes the role from the lobby into a stage, one action per driver step. A guide form or an
 * awards form in the way is closed first, and the step ends there with the state unchanged. Then
 * idle claims quests and starts the quest guide, and gopve waits for the form the guide opens. The
 * states succ and error do nothing more until the scene is left or the module is reset, which
 * brings back idle.
 */
#include <string>
#include <vector>

#include "Def/Common.pb.h"
#include "data/GameLang.h"
#include "features/quest/FunctionGuideStatus.h"
#include "features/quest/RoleQuestMgr.h"
#include "features/quest/UIQuest.h"
#include "features/quest/UIQuestGuidePanel.h"
#include "features/stages/UISelectBattle.h"
#include "features/stages/UISelectBattleDetail.h"
#include "features/unattended/AutoRunLogger.h"
#include "features/unattended/AutoRunModule.h"
#include "item/UIGainAwards.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "scene/SceneManager.h"
#include "script/ScriptMgr.h"
#include "ui/HUDInfo.h"
#include "ui/UIForm.h"
#include "ui/UIWaitBlock.h"

namespace {
bool Shown(const UIForm* fr) { return fr && fr->gameObject()->activeInHierarchy() && fr->eStatus() == UIForm::show; }
bool Active(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
}  // namespace

void AutoRunModule_Lobby::AutoSendQuestMgr() {
  RoleQuestMgr* quests = RoleQuestMgr::Cur();
  if (!quests) return;
  // Claiming changes the list: the finished ones are taken first.
  std::vector<int32_t> finished;
  for (const RoleQuest& q : quests->GetAllQuests())
    if (q.src.status() == Def::QUEST_STATUS_SUCCESS) finished.push_back(q.src.idx());
  // Each quest is looked up again by its index, because an earlier claim in this loop may have
  // changed the list.
  for (int32_t idx : finished) quests->AutoPostProcQuestChange(quests->FindByIndex(idx));
}

void AutoRunModule_Lobby::DoUpdate() {
  if (ActiveSceneName() != "Lobby") {
    state = eState::idle;
    return;
  }
  AutoRunLogger* log = Logger();
  if (Active(FunctionGuideStatus::Instance().goGuideForm())) {
    ScriptMgr::Instance().ScriptDoString("FuncGuide.instance:EndGuide( FuncGuide.cur.guide_type );");
    if (log) log->LogTime("Close Guide");
    return;
  }
  if (UIGainAwards* awards = UIGainAwards::Cur(); awards && Active(awards->gameObject())) {
    awards->OnHideUI();
    if (log) log->LogTime("Close UIGainAwards");
    return;
  }
  UILobby* hub = Lobby::UI();
  if (!hub) return;
  switch (state) {
    case eState::idle: {
      AutoSendQuestMgr();
      // A missing tracker or guide panel only skips the call; the state still moves on to gopve.
      engine::GameObject* tracker = hub->plQuestGuide.Get();
      if (UIQuestGuidePanel* guide = tracker ? tracker->GetComponentInChildren<UIQuestGuidePanel>(true) : nullptr)
        guide->AutoInvokeQuestGuide();
      state = eState::gopve;
      if (log) log->LogTime("InvokeQuestGuide");
      return;
    }
    case eState::gopve:
      // The stage form is tested before the quest form. If the guide led to the quest form
      // instead, it is closed and idle runs again, so quests are claimed and the guide invoked
      // once more.
      if (auto* stages = dynamic_cast<UISelectBattle*>(hub->mUISelBattle.Get()); Shown(stages)) {
        const int32_t idx = stages->nGuidePveIdx;
        if (idx == 0) {
          HUDInfo::ShowErrorMsg("SelPVE fail:0");
          state = eState::error;
          return;
        }
        // The driver steps no module while the wait overlay is active, which holds back further
        // presses during the scene change.
        UIWaitBlock::ShowUI(GameLang::GetText(301));
        SceneManager::Instance().ReqChangeScene(idx);
        state = eState::succ;
        if (log) log->LogTime("SelPVE");
      } else if (auto* quest = dynamic_cast<UIQuest*>(hub->mUIQuest.Get()); Shown(quest)) {
        quest->OnClose();
        state = eState::idle;
      }
      return;
    default:
      return;
  }
}
