/*
 * Owns the role's managers and the current game mode, and moves the client between login, lobbies
 * and battles. A scene change builds the new mode from the scene's table row, retires the old one
 * in _OnGameModeChange and then initialises the new one. The ways back to login clear the role's
 * data through the registered callbacks, drop the mode and go to the Login scene. Update drives
 * input, network, mode and managers once per frame, and destroys retired modes at its start.
 */
#include "app/Client.h"

#include "Def/Common.pb.h"
#include "actor/PlayerManager.h"
#include "battle/BSNetwork.h"
#include "battle/Battle.h"
#include "battle/UIBattle.h"
#include "battle/Battle_Duel.h"
#include "app/ClientMsgHandler.h"
#include "app/Wiring.h"
#include "core/ClientSettings.h"
#include "data/EventLogMgr.h"
#include "data/EventMgr.h"
#include "core/GameAudio.h"
#include "mode/GameMode.h"
#include "app/GameSystem.h"
#include "core/LogMgr.h"
#include "core/SceneInput.h"
#include "data/GameLang.h"
#include "data/SceneResMgr.h"
#include "features/quest/GuideActionMgr.h"
#include "features/quest/RankListMgr.h"
#include "features/quest/RoleQuestMgr.h"
#include "features/quest/SysTimerConf.h"
#include "features/social/ChatMgr.h"
#include "features/social/FriendManager.h"
#include "features/social/GuildManager.h"
#include "features/social/MailManager.h"
#include "features/social/TeamMgr.h"
#include "script/ProtoLua.h"
#include "fx/BatchPSMgr.h"
#include "item/ItemPackage.h"
#include "lobby/Lobby.h"
#include "lobby/TransportLobby.h"
#include "lobby/ViceLobby.h"
#include "lobby/GuildLobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/PlayerPVEHistory.h"
#include "lobby/UILobby.h"
#include "login/GameServerMgr.h"
#include "login/LoginMgr.h"
#include "login/UILogin.h"
#include "app/ReconnectMgr.h"
#include "net/WWWNotifier.h"
#include "platform/engine/Engine.h"
#include "scene/SceneConfMgr.h"
#include "script/LuaNotifier.h"
#include "scene/SceneManager.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIWaitBlock.h"

namespace {
// Can be null, so callers test the result before use.
NetworkManager* Link() { return NetworkManager::Cur(); }

// Scene ids that ReturnToLastLobby compares with the recorded lobby or falls back to.
constexpr int32_t kGuildDungeonLobby = 991003;
constexpr int32_t kGuildLobby = 991002;
constexpr int32_t kWorldLobby = 991000;

// Lua hears each quest change as the notifier event "OnQuestUpdate".
struct LuaQuestListener : RoleQuestMgr::Listener {
  void OnQuestChanged() override { ScriptInterface::LuaNotifier::Instance().OnQuestChanged(); }
};
// Registered by address, so it lives at file scope and outlasts the Client's managers.
LuaQuestListener gLuaQuestListener;

// The guild scripts hear the guild model through the notifier's guild events.
struct LuaGuildListener : GuildManager::Listener {
  // Without a guild there is no message to pass by reference, so the event is sent directly with a
  // null first argument and the same oper.
  void OnGuildUpdate(const Def::Guild* gl, int32_t oper) override {
    auto& lua = ScriptInterface::LuaNotifier::Instance();
    if (gl) lua.OnGuildUpdate(*gl, oper);
    else lua.NotifyScript("OnGuildUpdate", {nullptr, oper});
  }
  void OnGuildListRefresh(const std::vector<Def::Guild>& guilds) override {
    // The guilds are copied into one container message, so the script receives a single converted
    // value rather than one event per guild.
    Def::GuildContainer list;
    for (const Def::Guild& g : guilds) *list.add_item() = g;
    ScriptInterface::LuaNotifier::Instance().NotifyScript("OnGuildListRefresh", {ProtoLua::ToLua(list)});
  }
  void OnGuildDel() override { ScriptInterface::LuaNotifier::Instance().OnGuildDel(); }
};
LuaGuildListener gLuaGuildListener;
// Lua hears each mail arrival and status change as "OnMailUpdate".
struct LuaMailListener : MailManager::Listener {
  void OnMailAdd(const Def::Mail& m) override { ScriptInterface::LuaNotifier::Instance().OnMailAdd(m); }
  void OnMailUpdate(const Def::Mail& m, int32_t old) override {
    ScriptInterface::LuaNotifier::Instance().OnMailUpdate(m, old);
  }
};
LuaMailListener gLuaMailListener;
}  // namespace

// Builds the managers, connects them to Lua and the network, and registers what a logout must
// clear. Pointers handed to globals and to the network here are taken back in the destructor.
Client::Client()
    : mPackage(std::make_unique<ItemPackage>()), mQuestMgr(std::make_unique<RoleQuestMgr>()) {
  mQuestMgr->AddListener(&gLuaQuestListener);
  AttachLuaBagRelay(*mPackage);
  mPlayerManager = std::make_unique<PlayerManager>();
  PlayerManager::SetCur(mPlayerManager.get());
  mFriendManager = std::make_unique<FriendManager>();
  mMailManager = std::make_unique<MailManager>();
  mMailManager->AddListener(&gLuaMailListener);
  mGuildManager = std::make_unique<GuildManager>();
  mGuildManager->AddListener(&gLuaGuildListener);
  // A borrowed pointer: mGuildManager stays the owner.
  EventLogMgr::Instance().pGuild = mGuildManager.get();
  mMsgHandler = std::make_unique<ClientMsgHandler>(this);
  if (NetworkManager* net = Link()) net->AddEventListener(this);
  mLobbyFuncOpenMgr = std::make_unique<LobbyFunctionOpenMgr>();
  mLoginMgr = std::make_unique<LoginMgr>();
  mReconnectMgr = std::make_unique<ReconnectMgr>();
  mBSNetwork = std::make_unique<BSNetwork>();
  if (NetworkManager* net = Link()) net->AddEventListener(mReconnectMgr.get());

  // The role's data, in the order it is cleared.
  RegisterClear([m = mPackage.get()] { m->Clear(); });
  RegisterClear([m = mPlayerManager.get()] { m->RemoveAllPlayer(); });
  RegisterClear([m = mQuestMgr.get()] { m->Clear(); });
  RegisterClear([] { PlayerPVEHistory::Instance().Clear(); });
  RegisterClear([] { ChatMgr::Instance().ClearAll(); });
  RegisterClear([m = mLobbyFuncOpenMgr.get()] { m->Reset(); });
  RegisterClear([m = mFriendManager.get()] { m->Clear(); });
  RegisterClear([m = mMailManager.get()] { m->Clear(); });
  RegisterClear([m = mGuildManager.get()] { m->Clear(); });
  // The teams and the other members' records belong to the role that logged in.
  RegisterClear([] {
    TeamMgr::Instance().mTeam.reset();
    TeamMgr::Instance().lstOthers.clear();
  });
  RegisterClear([] { GuideActionMgr::Instance().ClearOnLogout(); });
  RegisterClear([] { RankListMgr::Instance().Clear(); });
  RegisterClear([] { EventLogMgr::Instance().Clear(); });
  RegisterClear([] { EventMgr::Instance().mapEvents.clear(); });
  // Not role data but a flag: it is put back to true so that the next login again counts as a
  // first lobby entry.
  RegisterClear([] { Lobby::bFirstEnterLobby = true; });
}

// Each global is reset only if it still points at this client's manager, so a pointer that another
// owner has installed meanwhile is left alone. The members are still alive in this body, which
// makes the comparisons and removals valid.
Client::~Client() {
  if (EventLogMgr::Instance().pGuild == mGuildManager.get()) EventLogMgr::Instance().pGuild = nullptr;
  if (PlayerManager::Cur() == mPlayerManager.get()) PlayerManager::SetCur(nullptr);
  if (NetworkManager* net = Link()) {
    net->RemoveEventListener(this);
    net->RemoveEventListener(mReconnectMgr.get());
  }
}

Client* Client::Cur() { return GameSystem::Instance().mClient.get(); }

void Client::Update() {
  // Modes replaced since the last frame are destroyed here, before other code runs. A mode may be
  // replaced from inside one of its own calls, and freeing it at once would pull the object from
  // under that call.
  mRetiredModes.clear();
  SceneInput::Instance().OnUpdate();
  // The battle network runs before the mode, so the mode's update sees what arrived in this frame.
  if (mBSNetwork) mBSNetwork->OnUpdate();
  if (mCurGameMode) mCurGameMode->OnUpdate();
  mQuestMgr->DoUpdate();
  mReconnectMgr->DoUpdate();
  WWWNotifier::DoUpdate();
}

void Client::LateUpdate() {
  if (mCurGameMode) mCurGameMode->OnLateUpdate();
}

// Reacts to disconnected only. The wait block and open forms go first, then a running mode decides
// what happens; without a mode the client returns to login itself.
void Client::OnNetworkEvent(NetworkManager::NetworkEvent nEvent) {
  if (nEvent != NetworkManager::NetworkEvent::disconnected) return;
  UIWaitBlock::HideUI();
  if (auto& forms = GameSystem::Instance().mUIFormManager) forms->HideAllForms();
  if (mCurGameMode) mCurGameMode->OnDisconnect();
  else DisconnectAndReturnToLogin();
}

// Picks the mode class by scene type, then by category. Lobby and PVE have a general class for
// unlisted categories, while an unlisted PVP category or an unknown type gives null, which the
// caller must handle.
std::unique_ptr<GameMode> Client::_CreateMode(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res& cs) {
  const Config::SceneBase::Item* r = &row;
  switch (row.type()) {
    case Def::SCENE_LOBBY:
      switch (row.cate()) {
        case Def::SCENE_LOBBY_GUILD:
        case Def::SCENE_LOBBY_GUILD_DUNGEON:
        case Def::SCENE_LOBBY_GUILD_WAR:
          return GameMode::Create<GuildLobby>(r, &cs);
        case Def::SCENE_LOBBY_BATTLE:
          return GameMode::Create<ViceLobby>(r, &cs);
        case Def::SCENE_LOBBY_TRANSPORT:
          return GameMode::Create<TransportLobby>(r, &cs);
        default:
          return GameMode::Create<Lobby>(r, &cs);
      }
    case Def::SCENE_PVE:
      switch (row.cate()) {
        case Def::SCENE_PVE_HELL:
          return GameMode::Create<Battle_Abyss>(r, &cs);
        case Def::SCENE_PVE_BOSS:
        case Def::SCENE_PVE_BOSS_T:
          return GameMode::Create<Battle_WorldBoss>(r, &cs);
        case Def::SCENE_PVE_CRUSADE:
          return GameMode::Create<Battle_Crusade>(r, &cs);
        case Def::SCENE_PVE_GUILD_GUARD:
        case Def::SCENE_PVE_GUILD_BOSS:
        case Def::SCENE_PVE_GUILD_BOSS_ELITE:
        case Def::SCENE_PVE_GUILD_DUNGEON:
        case Def::SCENE_PVE_GUILD_DUNGEON_BOSS:
          return GameMode::Create<Battle_Guild>(r, &cs);
        case Def::SCENE_PVE_NORMAL_T:
          return GameMode::Create<Battle_PVETeam>(r, &cs);
        case Def::SCENE_PVE_BOSS_BREAKTHROUGH:
          return GameMode::Create<Battle_PVEBreakThrough>(r, &cs);
        case Def::SCENE_PVE_SECRET_ROOM:
          return GameMode::Create<Battle_PVESecretRoom>(r, &cs);
        default:
          return GameMode::Create<Battle_PVE>(r, &cs);
      }
    case Def::SCENE_PVP:
      switch (row.cate()) {
        case Def::SCENE_PVP_ARENA:
          return GameMode::Create<Battle_Arena>(r, &cs);
        case Def::SCENE_PVP_DUEL:
        case Def::SCENE_PVP_DOMINATION:
        case Def::SCENE_PVP_GUILD:
          return GameMode::Create<Battle_Duel>(r, &cs);
        case Def::SCENE_PVP_DRAGON_SLAYER:
          return GameMode::Create<Battle_Dragon>(r, &cs);
        case Def::SCENE_PVP_GUILD_AI:
          return GameMode::Create<Battle_GuildWar>(r, &cs);
        // These two categories carry PVE names but are matched under the PVP type; moving them to
        // the PVE branch would make such scenes return null here.
        case Def::SCENE_PVE_ESCORT_ROB:
        case Def::SCENE_PVE_ESCORT_ROB_ANTI:
          return GameMode::Create<Battle_TransportRob>(r, &cs);
        default:
          return nullptr;
      }
    case Def::SCENE_BOUNTY:
      // Bounty scenes ignore the category and run as plain PVE.
      return GameMode::Create<Battle_PVE>(r, &cs);
    default:
      return nullptr;
  }
}

void Client::ChangeModeAndScene(const Msg::ChangeScene::Res& change_scene) {
  const Config::SceneBase::Item* row = SceneConfMgr::Instance().GetSceneConf(change_scene.scene_id());
  if (!row) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(1047) + std::to_string(change_scene.scene_id()));
    return;
  }
  // Created before the current mode is touched, so a failure here can still be abandoned without
  // loss.
  std::unique_ptr<GameMode> mode = _CreateMode(*row, change_scene);
  if (!mode) {
    // The current mode goes on untouched: no second initialisation of it.
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "No game mode for scene " + std::to_string(row->idx()) + " (type " +
                                                 std::to_string(row->type()) + ", cate " + std::to_string(row->cate()) +
                                                 ")");
    return;
  }
  // Ownership moves away in the next call, so the raw pointer is kept for the steps after it.
  GameMode* created = mode.get();
  _OnGameModeChange(std::move(mode));
  // The cast is unchecked: each class that _CreateMode returns for these two types must derive
  // from Battle_PVE. The drop source is set before GameModeInit, so it is in place when
  // initialisation runs.
  if (row->type() == Def::SCENE_PVE || row->type() == Def::SCENE_BOUNTY)
    static_cast<Battle_PVE*>(created)->mItemDropMgr.SetItemDropSrc(change_scene);
  created->GameModeInit();
}

// Takes ownership of the next mode, or null for none. During OnModeExit and Release the old mode
// is still the current one; GameMode::Cur switches only at the end.
void Client::_OnGameModeChange(std::unique_ptr<GameMode> mode) {
  // Two unique_ptrs would own the same object here; releasing one prevents a double delete.
  if (mode && mode.get() == mCurGameMode.get()) {
    (void)mode.release();  // already owned as the current mode
    return;
  }
  if (mCurGameMode) {
    MainRole* me = mPlayerManager->m_MainRole;
    // Only lobby modes record their scene, so after a battle m_lastLobbyScene still names the
    // lobby to go back to.
    if (me && (dynamic_cast<Lobby*>(mCurGameMode.get()) || dynamic_cast<TransportLobby*>(mCurGameMode.get())))
      me->m_lastLobbyScene = mCurGameMode->SceneIdx();
    mCurGameMode->OnModeExit(mode.get());
    mCurGameMode->Release();
    // Parked rather than destroyed; the next Update frees it.
    mRetiredModes.push_back(std::move(mCurGameMode));
  }
  mCurGameMode = std::move(mode);
  GameMode::SetCur(mCurGameMode.get());
}

// Does nothing without an engine or when Login is already the active scene. Resources and batched
// effects are reset before the load starts.
void Client::_LoadLogin() {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng || eng->scenes().GetActiveScene().name == "Login") return;
  SceneResMgr::ResRelease();
  PreProcLoadLevel();
  eng->scenes().LoadScene("Login");
}

void Client::DisconnectAndReturnToLogin() {
  // Stops nested calls. Once the mode is gone, a disconnected event raised during net->Exit would
  // come back here through OnNetworkEvent.
  if (bIsCallingDisconnectAndReturnToLogin) return;
  bIsCallingDisconnectAndReturnToLogin = true;
  // A destructor clears the flag on each way out, exceptions included; otherwise later disconnects
  // would be ignored.
  struct Reset {
    ~Reset() { bIsCallingDisconnectAndReturnToLogin = false; }
  } reset;
  LogMgr::Log(LogMgr::LOG_FUNCTION, "DisconnectAndReturnToLogin");
  // Runs before the mode change, so the old mode's OnModeExit already finds the role's data
  // cleared.
  ClearCurrentRoleData();
  _OnGameModeChange(nullptr);
  if (NetworkManager* net = Link()) net->Exit();
  engine::Engine* eng = engine::Engine::Current();
  if (eng && eng->scenes().GetActiveScene().name != "Login") {
    // Already at login, or without an engine, no scene is loaded; an active login view is told
    // about the disconnect instead.
    _LoadLogin();
  } else if (UILogin* view = UILogin::Cur(); view && view->bActive) {
    view->OnDisconnect();
  }
}

// Differs from DisconnectAndReturnToLogin in that it makes no net->Exit call and marks the return
// as a relogin.
void Client::ReturnToLogin() {
  LogMgr::Log(LogMgr::LOG_FUNCTION, "ReturnToLogin");
  ClearCurrentRoleData();
  mReloginType = eReloginType::relogin;
  _OnGameModeChange(nullptr);
  _LoadLogin();
}

void Client::ReturnToRoleSelect() {
  LogMgr::Log(LogMgr::LOG_FUNCTION, "ReturnToRoleSelect");
  // Must come before the clearing, which removes the players: the role's latest info is saved into
  // the candidate list for the selection screen.
  if (MainRole* me = mPlayerManager->m_MainRole) mLoginMgr->UpdateCandidate(me->mRoleInfo);
  ClearCurrentRoleData();
  mReloginType = eReloginType::selectrole;
  _OnGameModeChange(nullptr);
  _LoadLogin();
}

void Client::RegisterClear(std::function<void()> clear) { mClears.push_back(std::move(clear)); }

// Runs the callbacks in registration order. A callback must not call RegisterClear, since growing
// the vector would invalidate this loop.
void Client::ClearCurrentRoleData() {
  for (const auto& clear : mClears) clear();
}

// Requests the lobby the role was last in, with a fallback when that scene is no longer open.
// Without a main role nothing is requested.
void Client::ReturnToLastLobby() {
  MainRole* me = mPlayerManager->m_MainRole;
  if (!me) return;
  const int32_t s = me->m_lastLobbyScene;
  GuildManager& guild = *mGuildManager;
  if (s == kGuildDungeonLobby) {
    // The dungeon lobby is requested only while its countdown is above 0; afterwards the guild
    // lobby takes its place.
    ReturnToGuildLobbyScene(guild.GetGuildDungeonCountDown() > 0 ? kGuildDungeonLobby : kGuildLobby);
  } else if (guild.nGuildWarLine < 1 || s != guild.nGuildWarSceneId) {
    // Covers lobbies other than the guild war scene, and that scene too when no war line is set. A
    // recorded scene of 0 means none, so the world lobby is used.
    SceneManager::Instance().ReqChangeScene(s == 0 ? kWorldLobby : s);
  } else if (SysTimerConf::Instance().CalcGuildWarCountDown(false) < 1) {
    // The recorded scene is the guild war's, but its countdown has run out, so the guild lobby is
    // used.
    ReturnToGuildLobbyScene(kGuildLobby);
  } else {
    SceneManager::Instance().ReqChangeSceneAndLine(s, guild.nGuildWarLine);
  }
}

// The guild's sid serves as the line number, which brings members of one guild to the same line;
// without a guild the line is 0.
void Client::ReturnToGuildLobbyScene(int32_t nSceneId) {
  const int32_t line = mGuildManager->mCurGuild ? mGuildManager->mCurGuild->sid() : 0;
  SceneManager::Instance().ReqChangeSceneAndLine(nSceneId, line);
}

// The credentials are stored before connecting, so they are in place by the time the connection is
// up.
void Client::OnPlatformLogin(const std::string& sAccount, const std::string& sParam) {
  mLoginMgr->sLoginName = sAccount;
  mLoginMgr->sLoginParam = sParam;
  DoConnectGS();
}

void Client::DoConnectGS() {
  const std::optional<GameGateInfo>& gate = GameServerMgr::Instance().mCurGate;
  if (!gate) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(1048), ClientSettings::clErrorMsg);
    return;
  }
  // The wait block is shown only when a connection attempt follows; a disconnected event hides it
  // again.
  if (NetworkManager* net = Link()) {
    UIWaitBlock::ShowUI(GameLang::GetText(1049));
    net->ConnectToServer(gate->ip, gate->port, false);
  }
}

// The mode's scene hears of the load first, then audio and batched effects are reset. The latter
// completes what PreProcLoadLevel began before the load.
void Client::OnLevelWasLoaded(int buildIndex) {
  if (mCurGameMode && mCurGameMode->GetScene()) mCurGameMode->GetScene()->OnLevelWasLoaded(buildIndex);
  GameAudio::Instance().OnSceneLoad();
  BatchPSMgr::Instance().ResetOnSceneBuild();
}

void Client::PreProcLoadLevel() { BatchPSMgr::Instance().ResetOnPreSceneBuild(); }

// Modes that are neither a Lobby nor a Battle ignore the key, as does a mode whose view is absent.
void Client::OnKeyBack() {
  if (dynamic_cast<Lobby*>(mCurGameMode.get())) {
    if (UILobby* hub = Lobby::UI()) hub->OnKeyBack();
  } else if (auto* fight = dynamic_cast<Battle*>(mCurGameMode.get())) {
    // In a fight the back key is the HUD's pause.
    if (UIBattle* hud = fight->mUIBattle.Get()) hud->OnKeyBack();
  }
}

// Only hides the forms; the managers and the mode are left to the destructor.
void Client::Exit() {
  if (auto& forms = GameSystem::Instance().mUIFormManager) forms->HideAllForms();
}
