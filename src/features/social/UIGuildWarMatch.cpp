/*
 * Sends the guild war match request when the panel is shown, counts the seconds waited and cancels
 * on close. The match mode is worked out from the guild manager for each request, and a mode of 0
 * sends nothing.
 */
#include "features/social/UIGuildWarMatch.h"

#include <algorithm>
#include <string>

#include "core/LogMgr.h"
#include "features/social/GuildManager.h"
#include "lobby/Lobby.h"
#include "lobby/GuildLobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

void UIGuildWarMatch::RegisterFields(engine::ComponentTypeBuilder<UIGuildWarMatch>& b) {
  b.Field("goClose", &UIGuildWarMatch::goClose)
      .Field("txtWaitTime", &UIGuildWarMatch::txtWaitTime)
      .Field("txtTime", &UIGuildWarMatch::txtTime);
}

int32_t UIGuildWarMatch::_Mode() {
  const GuildManager* g = GuildManager::Cur();
  if (!g || g->nGuildWarLine <= 0) return 0;
  return g->nGuildWarSceneId + g->nGuildWarLine - 1;
}

void UIGuildWarMatch::OnShow() {
  gameObject()->SetActive(true);
  StartMatch();
  // Each showing waits the full time again, with the close button hidden until then.
  fSec = 0;
  if (engine::GameObject* c = goClose.Get()) c->SetActive(false);
  if (widgets::Label* l = txtWaitTime.Get()) l->SetText(std::to_string(nCancelTime));
}

void UIGuildWarMatch::StartMatch() {
  if (const int32_t mode = _Mode()) {
    LogMgr::Log(LogMgr::LOG_UI, "guild war: match for mode " + std::to_string(mode));
    GuildManager::SendMatch(mode);
  }
}

void UIGuildWarMatch::CancelMatch() {
  if (const int32_t mode = _Mode()) {
    LogMgr::Log(LogMgr::LOG_UI, "guild war: cancel the match for mode " + std::to_string(mode));
    GuildManager::SendCancelMatch(mode);
  }
  // Runs even when the mode is 0, but only in the guild lobby and with the hook set.
  if (dynamic_cast<GuildLobby*>(Lobby::Cur()) && fnCancelSceneMatch) fnCancelSceneMatch();
}

void UIGuildWarMatch::OnClose() {
  CancelMatch();
  gameObject()->SetActive(false);
}

void UIGuildWarMatch::Update() {
  // A negative frame time counts as 0, so the counter never runs backwards.
  fSec += std::max(0.0f, engine().time().deltaTime);
  const int whole = int(fSec);
  if (widgets::Label* l = txtTime.Get()) l->SetText(std::to_string(whole));
  engine::GameObject* c = goClose.Get();
  // With nCancelTime 10 the button appears once whole reaches 10; at 9.9 seconds whole is still 9.
  // The activeSelf test avoids activating it again on later frames.
  if (whole > nCancelTime - 1 && c && !c->activeSelf()) c->SetActive(true);
}

bool UIGuildWarMatch::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnShow") OnShow();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
