#include "mode/GameMode.h"

#include "Msg/GetCurrentRole.pb.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "scene/SceneManager.h"

namespace {
PlayerManager* Players() { return PlayerManager::Cur(); }
void Send(const std::string& name, const google::protobuf::MessageLite& msg) {
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack(name, msg);
}
}  // namespace

GameMode::GameMode(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* /*reply*/) {
  if (!row) return;
  LogMgr::Log(LogMgr::LOG_FUNCTION, "GameMode Created: scene=" + std::to_string(row->idx()));
}

GameMode::~GameMode() {
  if (sCur == this) sCur = nullptr;
  PlayerBuildNotifier::Instance().RemoveListener(this);
}

void GameMode::GameModeInit() {
  Send("Msg.GetCurrentRole.Req", Msg::GetCurrentRole::Req());
  if (PlayerManager* players = Players()) players->RemoveAllPlayerExceptMainRole();
  PlayerBuildNotifier::Instance().RegisterListener(this);
  const int64_t uid = mGameScene ? mGameScene->lSceneUniqueID : 0;
  const auto seed = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(uid) & 0xFFFFFFFFu));
  mRandCache.Init(seed);
  LogMgr::Log(LogMgr::LOG_BATTLE, "RandCache init as:" + std::to_string(seed));
}

void GameMode::OnSceneComplete() {
  if (PlayerManager* players = Players()) players->OnSceneComplete();
  Send("Msg.SyncRoles.Req", Msg::SyncRoles::Req());
}

void GameMode::OnPlayerComplete(Player* player) {
  if (player && player->mParentMode == this && mGameScene) mGameScene->ProcPlayerEnter(player);
}

void GameMode::OnRecvSyncRoles(const Msg::SyncRoles::Res& res) { _OnRecvSyncRolesDefault(res); }

void GameMode::_OnRecvSyncRolesDefault(const Msg::SyncRoles::Res& res) {
  PlayerManager* players = Players();
  if (!players) return;
  for (const Def::Role& role : res.role()) {
    if (Player* known = players->GetPlayer(role.id())) {
      known->SetRoleInfoPub(role);
      continue;
    }
    Def::Role rec = role;
    if (!rec.has_pos()) rec.mutable_pos();  // the origin
    players->Spawn(rec, this);
  }
}

void GameMode::OnUpdate() {
  engine::Engine* eng = engine::Engine::Current();
  const float dt = eng ? eng->time().deltaTime : 0.0f;
  GameModeTiming::fUpdateLogicDeltaTime = dt;
  GameModeTiming::fUpdateVisualDeltaTime = dt;
  if (!mGameScene) return;
  mGameScene->Update();
  if (PlayerManager* players = Players()) players->Update(dt);
}

void GameMode::OnLateUpdate() {
  if (PlayerManager* players = Players()) players->LateUpdate();
}

void GameMode::OnModeExit(GameMode* /*next*/) {}

void GameMode::Release() {
  PlayerBuildNotifier::Instance().RemoveListener(this);
  if (mGameScene) mGameScene->OnExit();
}

void GameMode::EnterPVE(int32_t sceneId) { SceneManager::Instance().ReqChangeScene(sceneId); }
