#include "battle/Battle.h"

#include "core/LogMgr.h"

namespace {
// The log line of a stand-in mode's step: "<class>.<step> scene=<idx>".
void LogModeStep(GameMode& mode, const char* step) {
  LogMgr::Log(LogMgr::LOG_FUNCTION, mode.DebugOut() + "." + step + " scene=" + std::to_string(mode.SceneIdx()));
}
}  // namespace

Battle::Battle(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply) : GameMode(row, reply) {}

Battle* Battle::Cur() {
  return dynamic_cast<Battle*>(GameMode::Cur());
}

void Battle::ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) {
  mGameScene = std::make_unique<GameScene>(row, reply);
  mGameScene->mOwner = this;
  mGameScene->RegisterListener(this);
  LogModeStep(*this, "ConstructScene");
}

void Battle::OnModeExit(GameMode* next) {
  LogModeStep(*this, "OnModeExit");
  GameMode::OnModeExit(next);
}

void Battle::Release() {
  LogModeStep(*this, "Release");
  GameMode::Release();
}

void Battle::OnDisconnect() { LogModeStep(*this, "OnDisconnect"); }

void Battle::OnReconnectSucc() { LogModeStep(*this, "OnReconnectSucc"); }

// The loss display for 0, 12 (lose) and 13 (time-out), the win display for any other status.
void Battle::OnBattleResult(const Msg::PassLevel::Res& res, const ItemContainer& lstPassGain) {
  const int32_t st = res.status();
  const bool win = !(st == 0 || st == 12 || st == 13);
  LogMgr::Log(LogMgr::LOG_FUNCTION, DebugOut() + ".OnBattleResult " + (win ? "win" : "lose") + " status=" +
                                        std::to_string(st) + " gains=" + std::to_string(lstPassGain.Count()));
}
