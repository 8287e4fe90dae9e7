#include "app/ProcessWiring.h"

#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "app/Client.h"
#include "app/ClientMsgHandler.h"
#include "app/GameSystem.h"
#include "app/ReconnectMgr.h"
#include "core/AppConfig.h"
#include "core/LogMgr.h"
#include "core/GameTime.h"
#include "data/GameLang.h"
#include "login/ChannelConf.h"
#include "login/LoginMgr.h"
#include "login/PlatformInterface.h"
#include "login/RoleNameGen.h"
#include "features/quest/RoleQuestMgr.h"
#include "item/ItemPackage.h"
#include "core/RandomCached.h"
#include "data/SceneResMgr.h"
#include "mode/GameMode.h"
#include "net/LogEventSender.h"
#include "net/MsgHandler.h"
#include "script/LuaNotifier.h"
#include "script/ScriptMgr.h"

namespace {

// The login road reaches the client through the hooks of its lower layer.
void WireLogin() {
  LoginMgr::OnRecvErrorCode = [](const std::string& context, int32_t code) {
    ClientMsgHandler::OnRecvErrorCode(context, code);
  };
  LoginMgr::OnReturnToLogin = [] {
    if (Client* client = Client::Cur()) client->DisconnectAndReturnToLogin();
  };
  LoginMgr::IsReconnecting = [] {
    Client* client = Client::Cur();
    return client && client->mReconnectMgr && client->mReconnectMgr->IsReconnecting();
  };
  LoginMgr::SetMainRole = [](const Def::Role& role) {
    Client* client = Client::Cur();
    if (!client) return;
    PlayerManager& players = *client->mPlayerManager;
    client->ClearCurrentRoleData();
    players.RemovePlayer(role.id());
    players.SpawnMainRole(role);
    LogMgr::Log(LogMgr::LOG_SYSTEM, "login: " + role.name() + " (" + std::to_string(role.id()) + ") is the main role");
  };
  LoginMgr::MainRoleID = []() -> int64_t {
    Client* client = Client::Cur();
    MainRole* me = client ? client->mPlayerManager->m_MainRole : nullptr;
    return me ? me->i64ID() : 0;
  };
  LoginMgr::MainRoleUpdateItem = [](const Def::Item& item) {
    if (Client* client = Client::Cur()) client->mPackage->MainRoleUpdateItem(item, false);
  };
  LoginMgr::AddUpdateQuest = [](const Def::Quest& quest) {
    if (Client* client = Client::Cur()) client->mQuestMgr->AddUpdate(quest, false);
  };
  LoginMgr::GetReloginType = [] {
    Client* client = Client::Cur();
    return client ? static_cast<int>(client->mReloginType) : 0;
  };
  RoleNameGen::RegisterHolders();
  AppConfig::mChannel.fnResUpdateUrl = [] { return ChannelConf::GetResUpdatetUrl(); };
  AppConfig::mChannel.fnResUpdateTestUrl = [] { return ChannelConf::GetResUpdatetTestUrl(); };
  AppConfig::mChannel.fnBTDesc = [] { return ChannelConf::isBT(); };
  AppConfig::mChannel.fnPlatformName = [] { return PlatformInterface::PlatformName(); };
  PlatformInterface::fnOnLogin = [](const std::string& id, const std::string& json) {
    if (Client* client = Client::Cur()) client->OnPlatformLogin(id, json);
  };
}

}  // namespace

void WireProcessServices() {
  LogEventSender::Install([]() -> NetworkManager* { return GameSystem::Instance().mNetworkManager.get(); },
                          []() -> int64_t {
                            Client* client = GameSystem::Instance().mClient.get();
                            if (!client || !client->mPlayerManager || !client->mPlayerManager->m_MainRole) return 0;
                            return client->mPlayerManager->m_MainRole->i64ID();
                          });
  // A Lua handler only learns that a message of its name arrived: it gets an empty table.
  MsgHandler::SetScriptCall([](const std::string& sLuaFunc, const Msg::AnyMsg::Res&) {
    ScriptMgr& sm = ScriptMgr::Instance();
    if (!sm.env()) return;
    sm.ScriptStaticCall(sLuaFunc, {lua::LuaValue(sm.ScriptNewTable())});
  });
  ScriptMgr::Instance().fnTouchNotifierRelay = [] { ScriptInterface::LuaNotifier::Instance(); };
  RandomCached::fnModeTable = []() -> RandomCached* {
    GameMode* mode = GameMode::Cur();
    return mode ? &mode->mRandCache : nullptr;
  };
  GameTime::fnGetText = [](int32_t id) { return GameLang::GetText(id); };
  SceneResMgr::fnGCAtChangeScene = [] { GameSystem::Instance().GCAtChangeScene(); };
  WireLogin();
}
