#pragma once
// The state of the logged-in player: the current game mode and the player's managers.
// Created once by GameSystem::Awake and never replaced. Stand-in until the client lands:
// it carries the current mode and the calls the per-frame loop makes.
#include <memory>

#include "core/GameMode.h"

class Client {
 public:
  // The client of GameSystem::Instance(), or null before its set-up.
  static Client* Cur();

  void Update();
  void LateUpdate();
  void OnLevelWasLoaded(int buildIndex);
  // Hides all forms.
  void Exit();
  // The hook run before every scene load.
  static void PreProcLoadLevel() {}

  GameMode* curGameMode() const { return mCurGameMode.get(); }
  void SetCurGameMode(std::unique_ptr<GameMode> mode) { mCurGameMode = std::move(mode); }

 private:
  std::unique_ptr<GameMode> mCurGameMode;
};
