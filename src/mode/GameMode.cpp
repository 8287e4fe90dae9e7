#include "mode/GameMode.h"

#include <optional>
#include <type_traits>
#include <variant>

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
  mActionMachineRun->Init(this);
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

void GameMode::OnModeExit(GameMode* /*next*/) {
  if (mActionMachineRun) mActionMachineRun->ReleaseAll();
}

void GameMode::Release() {
  PlayerBuildNotifier::Instance().RemoveListener(this);
  if (mGameScene) mGameScene->OnExit();
}

void GameMode::EnterPVE(int32_t sceneId) { SceneManager::Instance().ReqChangeScene(sceneId); }

void GameMode::OnSceneEventTriggered(int32_t ev, int32_t param) {
  if (mSceneLogicRun) mSceneLogicRun->OnSceneEventTriggered(ev, param);
  if (mActionMachineRun) mActionMachineRun->OnSceneEventTriggered(ev, param);
}

void GameMode::StartLogic(const std::string& sLogic, const std::string& sParam) {
  if (mSceneLogicRun) mSceneLogicRun->StartLogic(sLogic, FunctionParamSet(sParam));
}

void GameMode::StopLogic(const std::string& sLogic) {
  if (mSceneLogicRun) mSceneLogicRun->StopLogic(sLogic);
}

void GameMode::StartMachine(const std::string& sLogic) {
  if (mActionMachineRun) mActionMachineRun->StartMachine(sLogic, nullptr, mGameScene.get());
}

void GameMode::StartMachineWithParams(const std::string& sLogic, const FunctionParamSet& fps) {
  if (!mActionMachineRun) return;
  // Texts, numbers and this mode as "self"-like object references carry over; other objects
  // have no machine value and are left out.
  SceneActionMachineRun::Params params;
  for (const FunctionParam& p : fps.lstParam) {
    std::optional<ActionNode::MachineValue> v = std::visit(
        [&](const auto& x) -> std::optional<ActionNode::MachineValue> {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, std::monostate>) return ActionNode::MachineValue();
          else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, int32_t> ||
                             std::is_same_v<T, int64_t> || std::is_same_v<T, float> || std::is_same_v<T, bool>)
            return ActionNode::MachineValue(x);
          else if constexpr (std::is_same_v<T, double>) return ActionNode::MachineValue(static_cast<float>(x));
          else {
            auto* const* mode = std::any_cast<GameMode*>(&x.obj);
            if (!mode) return std::nullopt;
            return ActionNode::MachineValue(ActionNode::MachineObject{"GameMode", *mode, nullptr});
          }
        },
        p.value);
    if (v) params.emplace_back(p.name, std::move(*v));
  }
  mActionMachineRun->StartMachine(sLogic, &params, mGameScene.get());
}
