#include "lobby/ViceLobby.h"

#include <memory>

#include "lobby/Lobby.h"
#include "platform/lua/LuaClass.h"
#include "scene/GameScene.h"
#include "script/ScriptMgr.h"

namespace {
std::unique_ptr<GameScene> MakeScene(GameMode* owner, const Config::SceneBase::Item& row,
                                     const Msg::ChangeScene::Res* reply) {
  auto scene = std::make_unique<GameScene>(row, reply);
  scene->mOwner = owner;
  scene->RegisterListener(owner);
  return scene;
}
}  // namespace

ViceLobby::ViceLobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply) : GameMode(row, reply) {}

ViceLobby* ViceLobby::Cur() { return dynamic_cast<ViceLobby*>(GameMode::Cur()); }

void ViceLobby::PublishToLua() {
  static const bool described = [] {
    lua::Class<ViceLobby>("ViceLobby").Static("DoAutoLevel", [](int32_t idx) {
      if (ViceLobby* lobby = Cur()) lobby->DoAutoLevel(idx);
    });
    return true;
  }();
  (void)described;
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) ls->PublishClass(lua::ClassInfoOf<ViceLobby>());
}

void ViceLobby::DoAutoLevel(int32_t nSceneIdx) { LobbySendAutoLevel(nSceneIdx); }

void ViceLobby::OnSceneComplete() {
  GameMode::OnSceneComplete();
  if (fnShowLostDuelBoost) fnShowLostDuelBoost();
}

void ViceLobby::InvokeUIBlessing() {
  if (fnShowBlessing) fnShowBlessing();
}

void ViceLobby::ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) {
  mGameScene = MakeScene(this, row, reply);
  LogModeStep(*this, "ConstructScene");
}

void ViceLobby::OnModeExit(GameMode* next) {
  LogModeStep(*this, "OnModeExit");
  GameMode::OnModeExit(next);
}

void ViceLobby::Release() {
  LogModeStep(*this, "Release");
  GameMode::Release();
}
