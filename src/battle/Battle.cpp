#include "battle/Battle.h"

#include <algorithm>
#include <cmath>

#include "actor/PlayerMain.h"
#include "actor/NPCSpawner.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "platform/engine/GameObject.h"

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

bool Battle::CheckCollideWithPlayer(PlayerMain* pl, float fHalfWidth, float fMoveMargin, float fDeltaMove,
                                    float& fDistance) {
  fDistance = 99999;
  if (!pl || !pl->mOwner || std::fabs(fDeltaMove) <= 0.001f) return false;
  const engine::Vector3 p = pl->GetPos();
  const float lo = p.x + std::min(fDeltaMove, 0.0f) - fMoveMargin, hi = p.x + std::max(fDeltaMove, 0.0f) + fMoveMargin;
  bool hit = false;
  // The players first, then the fight's non-player characters.
  auto test = [&](const ActorSpawner& roster) {
    for (int i = 0; i < roster.GetPlayerCount(); ++i) {
      Player* other = roster.GetPlayerByIndex(i);
      PlayerMain* oc = other ? other->PlayerComponent() : nullptr;
      if (!oc || oc == pl || other->i64ID() == pl->GetID() || other->nTeam == pl->mOwner->nTeam) continue;
      if (!oc->gameObject() || !oc->gameObject()->activeInHierarchy()) continue;
      const engine::Vector3 q = oc->GetPos();
      if (q.x < lo || q.x > hi || std::fabs(q.y - p.y) >= 2 || std::fabs(q.z - p.z) > fHalfWidth) continue;
      const float gap = fDeltaMove > 0 ? q.x - p.x : p.x - q.x;
      fDistance = std::min(fDistance, std::max(gap - fMoveMargin, 0.0f));
      hit = true;
    }
  };
  if (const PlayerManager* players = PlayerManager::Cur()) test(*players);
  if (const NPCSpawner* npcs = NPCSpawner::OfMode(this)) test(*npcs);
  return hit;
}
