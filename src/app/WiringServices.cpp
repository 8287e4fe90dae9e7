// The hooks of the leaf services, the links and the data stores (core, net, data).
#include "app/Wiring.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "app/Client.h"
#include "app/GameSystem.h"
#include "battle/Battle.h"
#include "core/AppConfig.h"
#include "core/GameAudio.h"
#include "core/GameTime.h"
#include "core/PubAudioPlayer.h"
#include "core/RandomCached.h"
#include "core/RecordPlans.h"
#include "core/RemoteLog.h"
#include "data/AudioResourceMgr.h"
#include "data/GameLang.h"
#include "data/SceneResMgr.h"
#include "lobby/Lobby.h"
#include "login/ChannelConf.h"
#include "login/GameServerMgr.h"
#include "login/PlatformInterface.h"
#include "mode/GameMode.h"
#include "net/LogEventSender.h"
#include "net/MsgHandler.h"
#include "net/WWWNotifier.h"
#include "platform/lua/LuaSandbox.h"
#include "script/ScriptMgr.h"

namespace {

int64_t MainRoleId() {
  Client* client = GameSystem::Instance().mClient.get();
  if (!client || !client->mPlayerManager || !client->mPlayerManager->m_MainRole) return 0;
  return client->mPlayerManager->m_MainRole->i64ID();
}

}  // namespace

// The event sender's link and role, the Lua handlers of the dispatch by name, the mode's
// random table, texts of the clock, the collection at a scene change.
void WireServices() {
  // Before the first message or table arrives: their checks then build no descriptor.
  RegisterRecordPlans();
  LogEventSender::Install([]() -> NetworkManager* { return GameSystem::Instance().mNetworkManager.get(); }, MainRoleId);
  // A Lua handler only learns that a message of its name arrived: it gets an empty table. Its
  // path is a script's, found and run as a data path is.
  MsgHandler::SetScriptCall([](const std::string& sLuaFunc, const Msg::AnyMsg::Res&) {
    static constexpr lua::SandboxEnv kHandlerEnv{"handler"};
    ScriptMgr& sm = ScriptMgr::Instance();
    if (!sm.env()) return;
    sm.ScriptDataCall(kHandlerEnv, sLuaFunc, {lua::LuaValue(sm.ScriptNewTable())});
  });
  RandomCached::fnModeTable = []() -> RandomCached* {
    GameMode* mode = GameMode::Cur();
    return mode ? &mode->mRandCache : nullptr;
  };
  GameTime::fnGetText = [](int32_t id) { return GameLang::GetText(id); };
  SceneResMgr::fnGCAtChangeScene = [] { GameSystem::Instance().GCAtChangeScene(); };
  // Sound reaches its clips through the audio resource manager, and the scene music and its
  // volume through the current game mode.
  PubAudioPlayer::fnGetAudioRes = [](std::string_view sPath) { return AudioResourceMgr::Instance().GetRes(sPath); };
  GameAudio::Instance().SetSceneMusicSource([]() -> std::optional<GameAudio::SceneMusic> {
    const GameMode* mode = GameMode::Cur();
    const Config::SceneBase::Item* conf = mode ? mode->SceneConf() : nullptr;
    if (!conf) return std::nullopt;
    GameAudio::SceneMusic music{conf->music()};
    if (dynamic_cast<const Lobby*>(mode)) music.eVolume = GameAudio::eMusicVolume::Lobby;
    else if (dynamic_cast<const Battle*>(mode)) music.eVolume = GameAudio::eMusicVolume::Battle;
    return music;
  });
  // The remote event log's role, gate and post.
  RemoteLog::fnMainRoleId = MainRoleId;
  RemoteLog::fnGateId = [] {
    const auto& gate = GameServerMgr::Instance().mCurGate;
    return gate ? gate->id : 0;
  };
  RemoteLog::fnPost = [](const std::string& url, const std::string& body) {
    WWWNotifier::AddRequestBuf(url, "RemoteLog", std::vector<uint8_t>(body.begin(), body.end()));
  };
  // The channel's update addresses, its test flag and the platform's name.
  AppConfig::mChannel.fnResUpdateUrl = [] { return ChannelConf::GetResUpdatetUrl(); };
  AppConfig::mChannel.fnResUpdateTestUrl = [] { return ChannelConf::GetResUpdatetTestUrl(); };
  AppConfig::mChannel.fnBTDesc = [] { return ChannelConf::isBT(); };
  AppConfig::mChannel.fnPlatformName = [] { return PlatformInterface::PlatformName(); };
}
