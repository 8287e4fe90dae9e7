/*
 * Passes frame calls on to the current mode, or does nothing without one; scene loads go to
 * GameAudio, and Exit tolerates a missing form manager.
 */
#include "core/Client.h"

#include "core/GameAudio.h"
#include "core/GameSystem.h"
#include "ui/UIFormManager.h"

Client* Client::Cur() { return GameSystem::Instance().mClient.get(); }

void Client::Update() {
  if (mCurGameMode) mCurGameMode->OnUpdate();
}

void Client::LateUpdate() {
  if (mCurGameMode) mCurGameMode->OnLateUpdate();
}

void Client::OnLevelWasLoaded(int) { GameAudio::Instance().OnSceneLoad(); }

void Client::Exit() {
  if (auto& forms = GameSystem::Instance().mUIFormManager) forms->HideAllForms();
}
