/*
 * Shows a head for each character of a fight and keeps it in step with that character's sync
 * status. StartShow builds the heads from the roster and zeroes the clock; Update refreshes them,
 * advances the clock and, past the time limit, tries one more ready report and offers the quit
 * button. Pressing it starts a routine that sends an event, waits, and calls the return to the
 * lobby. A head keeps only the role id and looks its player up afresh each time.
 */
#include "battle/UIBattleSyncWait.h"

#include <string>

#include "actor/Player.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/tables/RoleInfoMgr.h"
#include "battle/Battle.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/UIWaitBlock.h"
#include "ui/UIWidgetRepositioner.h"

void UIBattleSyncWaitHead::RegisterFields(engine::ComponentTypeBuilder<UIBattleSyncWaitHead>& b) {
  b.Field("txtName", &UIBattleSyncWaitHead::txtName)
      .Field("picFace", &UIBattleSyncWaitHead::picFace)
      .Field("goUnSync", &UIBattleSyncWaitHead::goUnSync);
}

void UIBattleSyncWaitHead::ShowPlayer(const Player* pl) {
  // The id is kept instead of the pointer, since the player may leave the roster while the head is
  // up. With null it becomes 0, and the next Refresh hides the head.
  mPlayer = pl ? pl->i64ID() : 0;
  if (!pl) return;
  if (widgets::Label* l = txtName.Get()) l->SetText(pl->mRoleInfo.name());
  if (widgets::Sprite* s = picFace.Get()) s->SetSpriteName(RoleInfoMgr::Instance().GetRoleFacePic(pl->mRoleInfo.cls()));
}

void UIBattleSyncWaitHead::Refresh() {
  PlayerManager* players = PlayerManager::Cur();
  Player* pl = players && mPlayer != 0 ? players->GetPlayer(mPlayer) : nullptr;
  if (!pl) {
    gameObject()->SetActive(false);
    return;
  }
  PlayerMain* c = pl->PlayerComponent();
  using St = PlayerBattleSyncStatus::eReadyStatus;
  // A character without a component or sync object counts as none, and so as not ready.
  const St st = c && c->mSync ? c->mSync->mStatus : St::none;
  ShowStatus_Sync(c && (st == St::ready || st == St::play));
}

void UIBattleSyncWaitHead::ShowStatus_Sync(bool bSynced) {
  bShownSynced = bSynced;
  if (engine::GameObject* go = goUnSync.Get()) go->SetActive(!bSynced);
  const engine::Color white{1, 1, 1, 1};
  if (widgets::Label* l = txtName.Get()) l->SetColor(bSynced ? white : engine::Color{0.4f, 0.4f, 0.4f, 1});
  if (widgets::Sprite* s = picFace.Get()) s->SetColor(bSynced ? white : engine::Color{0, 0.5f, 1, 1});
}

void UIBattleSyncWait::RegisterFields(engine::ComponentTypeBuilder<UIBattleSyncWait>& b) {
  b.Field("uilstPlayers", &UIBattleSyncWait::uilstPlayers)
      .Field("grPlayers", &UIBattleSyncWait::grPlayers)
      .Field("btnQuit", &UIBattleSyncWait::btnQuit);
}

void UIBattleSyncWait::Awake() {
  if (widgets::Button* b = btnQuit.Get()) b->gameObject()->SetActive(false);
  isSendReady = false;
}

void UIBattleSyncWait::StartShow() {
  UIList* list = uilstPlayers.Get();
  UIWidgetRepositioner* grid = grPlayers.Get();
  if (!list || !grid) return;
  PlayerManager* players = PlayerManager::Cur();
  const int32_t n = players ? players->GetPlayerCount() : 0;
  list->Duplicate(n);
  LogMgr::Log(LogMgr::LOG_FUNCTION, "UIBattleSyncWait:StartShow " + std::to_string(n));
  // Without a player manager n is 0, so the loop never uses a null players.
  for (int32_t i = 0; i < n; ++i)
    if (auto* head = dynamic_cast<UIBattleSyncWaitHead*>(list->At(i))) head->ShowPlayer(players->GetPlayerByIndex(i));
  grid->Reposition();
  // isSendReady is left alone here, so restarting the wait does not bring a second report.
  fTime = 0;
  if (widgets::Button* b = btnQuit.Get()) b->gameObject()->SetActive(false);
  LogMgr::Log(LogMgr::LOG_UI, "wait: the fight waits for " + std::to_string(n) + " players");
}

void UIBattleSyncWait::Update() {
  UIList* list = uilstPlayers.Get();
  if (!list) return;
  for (int i = 0; i < list->ActiveCount(); ++i)
    if (auto* head = dynamic_cast<UIBattleSyncWaitHead*>(list->At(i))) head->Refresh();
  fTime += engine().time().deltaTime;
  if (fTime <= ClientSettings::Instance().fPVPCanQuitTime) return;
  if (!isSendReady) {
    if (PlayerMain* me = PlayerManager::CurMainRoleComponent(); me && me->mSync) me->mSync->_SendReady();
    // Set even when no main role was there to report, so the attempt is made once.
    isSendReady = true;
  }
  // The activeSelf test keeps the showing of the button and its log line to one time per wait.
  if (widgets::Button* b = btnQuit.Get(); b && !b->gameObject()->activeSelf()) {
    b->gameObject()->SetActive(true);
    LogMgr::Log(LogMgr::LOG_UI, "hud: the sync wait offers to quit");
  }
}

void UIBattleSyncWait::OnCancelSync() {
  // The flag is not cleared again, so repeated presses send one event and start one routine.
  if (bQuitting) return;
  bQuitting = true;
  StartCoroutine(crCancelSync());
}

engine::Routine UIBattleSyncWait::crCancelSync() {
  UIWaitBlock::ShowUI(GameLang::GetText(1321));
  // The event goes out before the wait, 1.5 s ahead of leaving the fight.
  ScriptInterface::MainRoleScriptInterface::SendEvent(102, -1);
  co_await engine::WaitForSeconds(1.5f);
  if (Battle::fnReturnToLastLobby) Battle::fnReturnToLastLobby();
}

bool UIBattleSyncWait::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnCancelSync") return false;
  OnCancelSync();
  return true;
}
