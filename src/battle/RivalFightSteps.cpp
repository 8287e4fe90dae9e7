/*
 * Sets up, runs and ends parts of a one-rival fight, keeping no state here: the results land in
 * the Battle, the players and the HUD. ShowRivalOnHUD works only while mUIBattle holds a
 * UIBattlePVP, which CreatePVPHUD loads, so the HUD comes first. SpawnRival puts the players'
 * logic on hold and nothing here releases it; that is left to the fight that called it.
 */
#include "battle/RivalFightSteps.h"

#include <memory>
#include <string>

#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/PlayerBattleAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/UIBattlePVP.h"
#include "combat/ai/PlayerAI.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "scene/CamSlowMotionMgr.h"
#include "scene/GameScene.h"

namespace RivalFightSteps {

void CreatePVPHUD(Battle& b) {
  engine::Engine* eng = engine::Engine::Current();
  // A HUD already in place is kept, of whatever kind. When no camera is found below, mUIBattle
  // stays empty and a later call can try again.
  if (!eng || b.mUIBattle) return;
  const int gui = eng->physics().NameToLayer("GUI");
  engine::Camera* cam = gui < 0 ? nullptr : engine::Camera::FindForLayer(*eng, gui);
  if (!cam) return;
  b.mUIBattle = UIBattlePVP::Load(cam->transform());
}

void RepositionPlayer(Battle& b, Player* pl, bool bSelf) {
  PlayerMain* c = pl ? pl->PlayerComponent() : nullptr;
  if (!c) return;
  // The present position is the fallback when the scene, its logic root or the entrance child is
  // missing; the team is set in those cases too.
  engine::Vector3 pos = c->GetPos();
  GameScene* scene = b.GetScene();
  if (engine::GameObject* root = scene ? scene->goLogicRoot.Get() : nullptr) {
    if (engine::Transform* e = root->transform()->Find(bSelf ? "Entrance" : "Entrance2")) pos = e->position();
    if (!bSelf) c->SetFace(ePlayerFaceDir::left);
  }
  pl->SetPlayerTeam(bSelf ? 1 : 2);
  c->SetPos(pos.x, pos.y, pos.z);
}

void StartRivalAI(Player* pl) {
  PlayerMain* c = pl ? pl->PlayerComponent() : nullptr;
  if (!c) return;
  // The class number picks the AI: class 3 gets "PVP3".
  c->StartAI("PVP" + std::to_string(pl->mRoleInfo.cls()));
  if (c->mPlayerAttr)
    if (PlayerBattleAttr* ba = c->mPlayerAttr->BattleAttr()) ba->fMoveSpeedOri = 4;
  if (c->mAI) c->mAI->m_fUpdateInterval = 0.02f;
}

void ShowRivalOnHUD(Battle& b, Player* pl, bool bCountDown) {
  // The cast gives null both for no HUD and for a HUD of another kind.
  auto* ui = dynamic_cast<UIBattlePVP*>(b.mUIBattle.Get());
  if (!ui) return;
  ui->SetRivalHP(pl ? pl->PlayerComponent() : nullptr);
  if (bCountDown) ui->ShowDragonEffect(3);
  ui->HideLuaUIBattle();
}

void ResultSlowMotion(const Battle& b) {
  if (b.bNoSlowMotionAtResult) return;
  auto p = std::make_shared<CamSlowMotionParam>();
  p->m_lstParam.push_back({1.0f, 0.01f});
  p->m_lstParam.push_back({2.0f, 0.3f});
  CamSlowMotionMgr::Instance().SetSlowMotion(std::move(p));
}

void SetEveryoneStanding(Battle& /*b*/, bool bReadyPlay) {
  PlayerManager* players = PlayerManager::Cur();
  if (!players) return;
  for (int i = 0; i < players->GetPlayerCount(); ++i) {
    Player* pl = players->GetPlayerByIndex(i);
    PlayerMain* c = pl ? pl->PlayerComponent() : nullptr;
    const engine::GameObject* go = c ? c->gameObject() : nullptr;
    // A character whose object or one of its parents is inactive keeps its state and sync status.
    if (!go || !go->activeInHierarchy()) continue;
    if (bReadyPlay && c->mSync) c->mSync->mStatus = PlayerBattleSyncStatus::eReadyStatus::play;
    if (c->mStateMgr) c->mStateMgr->SetStateByType(ePlayerState::stand);
  }
}

void TakeRoles(const Msg::SyncRoles::Res& res) {
  PlayerManager* players = PlayerManager::Cur();
  if (!players) return;
  // Roles in the answer without a spawned character are passed over.
  for (const Def::Role& role : res.role())
    if (Player* pl = players->GetPlayer(role.id())) pl->SetRoleInfoPub(role);
}

bool IsMainRole(const Player* pl) {
  const MainRole* me = PlayerManager::CurMainRole();
  return pl && me && pl->i64ID() == me->i64ID();
}

int64_t SpawnRival(Battle& b, const Def::Role& rival) {
  PlayerManager* players = PlayerManager::Cur();
  Player* enemy = players ? players->Spawn(rival, &b) : nullptr;
  // Done even when the spawn failed, so a returned 0 still leaves the fight not started and held.
  b.mState = Battle::State::not_start;
  b.SetHoldLogicForPlayers(true);
  return enemy ? enemy->i64ID() : 0;
}

bool TimeRanOut(Battle& b, float fLimit) {
  // The stop flag is also the latch. With a limit of 180, a time of 179.9 gives false, 180.1 gives
  // true and sets the flag, and later calls give false. A clock already stopped elsewhere gives
  // false as well.
  if (b.bStopBattleTime || b.mBattleTimeEllaps < fLimit) return false;
  b.bStopBattleTime = true;
  return true;
}

}  // namespace RivalFightSteps
