/*
 * Drives one matchmaking wait from show to close. The show step reads the match type and either
 * sends the multiplayer join directly or starts a coroutine that sends the ruling join later.
 * Update adds up frame time for the label. Closing and hiding both stop the coroutine, so a join
 * still waiting cannot go out afterwards.
 */
#include "features/social/UIRulingBattleMatch.h"

#include <algorithm>
#include <string>

#include "core/FunctionParamSet.h"
#include "features/social/MultiplayerMatchMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

// Without parameters _type keeps its previous value, and any value other than kMultiplayer takes
// the ruling path.
void UIRulingBattleMatch::_OnShow(const FunctionParamSet* fps) {
  // The base show step (script event, sound) is not this form's.
  if (fps) _type = fps->GetI("type", 1);
  mShown.JoinInstance<RulingBattleMatchMgr>(this);
  if (UICountDown* cd = cdChat.Get()) {
    cd->SetCountDownSecond(20);
    cd->stopTime();
  }
  if (_type == kMultiplayer) OnStartMultiplayerBattle();
  else OnStartBattle();
  fSec = 0;
  if (widgets::Label* l = TxtCurTime.Get()) l->SetText("0");
}

void UIRulingBattleMatch::OnStartMultiplayerBattle() { MultiplayerMatchMgr::Instance().SendMatch(); }

void UIRulingBattleMatch::OnStartBattle() {
  // A second show restarts the wait: the earlier pending join is dropped.
  StopAllCoroutines();
  engine::Engine* eng = engine::Engine::Current();
  // With no engine the delay is 0, so the join still goes through the coroutine but without a
  // random wait.
  fJoinDelay = eng ? eng->random().Range(0.0f, kMaxJoinDelay) : 0.0f;
  StartCoroutine(crDelayedStart(fJoinDelay));
}

engine::Routine UIRulingBattleMatch::crDelayedStart(float fDelay) {
  co_await engine::WaitForSeconds(fDelay);
  RulingBattleMatchMgr::Instance().SendMatch();
}

void UIRulingBattleMatch::Update() {
  // Time counts while the form is shown or fading in, not while it fades out.
  if (eStatus() != show && eStatus() != fadein) return;
  engine::Engine* eng = engine::Engine::Current();
  // A negative frame time is raised to 0, so the count cannot run backwards. The label drops the
  // fraction: 7.9 seconds reads "7".
  fSec += std::max(0.0f, eng ? eng->time().deltaTime : 0.0f);
  if (widgets::Label* l = TxtCurTime.Get()) l->SetText(std::to_string(static_cast<int64_t>(fSec)));
}

void UIRulingBattleMatch::OnClose() {
  // The cancel goes out in any case, also when the join was refused or is still pending.
  StopAllCoroutines();
  UILobby* hub = Lobby::UI();
  if (_type == kMultiplayer) {
    // Without a hub the form hides itself, so closing works in both cases.
    if (hub) hub->HideForm(this);
    else DoHideUI(false);
    MultiplayerMatchMgr::Instance().SendCancelMatch();
    return;
  }
  RulingBattleMatchMgr::Instance().SendCancelMatch();
  if (hub) hub->HideForm(this);
  else DoHideUI(false);
}

void UIRulingBattleMatch::ShowDescPanel() {
  if (engine::GameObject* p = playDescPanel.Get()) p->SetActive(true);
}

void UIRulingBattleMatch::HideDescPanel() {
  if (engine::GameObject* p = playDescPanel.Get()) p->SetActive(false);
}

void UIRulingBattleMatch::_OnHide() {
  // Also covers a hide that does not come through OnClose.
  StopAllCoroutines();
  UIForm::_OnHide();
  mShown.LeaveAll();
}

engine::Routine UIRulingBattleMatch::crHide() {
  co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  gameObject()->SetActive(false);
  SeteStatus(hide);
}
