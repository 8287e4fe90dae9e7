/*
 * Binds the game link's response names to member handlers and applies what the answers change:
 * login and server choice, roles, scene changes, positions, counters and the clock. The
 * constructor registers everything, the other areas through their own _Register calls, and _Reg
 * wraps each member so that the link can keep the closure. Most handlers parse, test the result
 * code and pass failures to OnRecvErrorCode, which may itself send the player back to login. The
 * main role, the current mode and the login view are looked up afresh for an answer, because each
 * of them may be absent when it arrives.
 */
#include "app/ClientMsgHandler.h"

#include "battle/BSNetwork.h"

#include "Def/Common.pb.h"
#include "Msg/BS.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/CreateRole.pb.h"
#include "Msg/DeleteRole.pb.h"
#include "Msg/Echo.pb.h"
#include "Msg/GetCandidates.pb.h"
#include "Msg/GetConfig.pb.h"
#include "Msg/GetCounters.pb.h"
#include "Msg/GetServers.pb.h"
#include "Msg/GetToken.pb.h"
#include "Msg/Init.pb.h"
#include "Msg/LoadUser.pb.h"
#include "Msg/Login.pb.h"
#include "Msg/Logout.pb.h"
#include "Msg/ReLogin.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetCurrentRole.pb.h"
#include "Msg/SetServer.pb.h"
#include "Msg/SyncPos.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "Msg/SyncTime.pb.h"
#include "Msg/UpdateAttrs.pb.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "app/Client.h"
#include "core/ClientSettings.h"
#include "mode/GameMode.h"
#include "app/GameSystem.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "core/def/DefCoordinates.h"
#include "data/DataMsgHandler.h"
#include "data/ResCodeConf.h"
#include "data/ServerConfigMgr.h"
#include "features/social/GuildManager.h"
#include "login/LoginMgr.h"
#include "login/PlatformInterface.h"
#include "login/UILogin.h"
#include "net/NetMsgHandler.h"
#include "net/NetworkManager.h"
#include "net/Pack.h"
#include "app/ReconnectMgr.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "script/ScriptMgr.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIWaitBlock.h"

namespace {
// May be null, so callers test it before use.
NetworkManager* Link() { return GameSystem::Instance().mNetworkManager.get(); }

// A step of the login flow, to the login script.
void LogRemote(const std::string& tag) { ScriptMgr::Instance().ScriptStaticCall("Login.LogRemote", {lua::LuaValue(tag)}); }
void LogRemote(const std::string& tag, const std::string& arg) {
  ScriptMgr::Instance().ScriptStaticCall("Login.LogRemote", {lua::LuaValue(tag), lua::LuaValue(arg)});
}

// False as well when there is no login view. It only picks the tag variant that
// _HandleSetCurrentRole logs.
bool RoleSelectActive() {
  UILogin* view = UILogin::Cur();
  return view && FormShown(view->mRoleSel.Get());
}
}  // namespace

// The closure is stored in the link's dispatcher and can outlive this object, yet it holds a raw
// this. The weak reference to mAlive, which is released with the object, tells it whether this may
// still be used.
void ClientMsgHandler::_Reg(NetworkManager& net, const char* name, Member fn) {
  // Weak on purpose: a shared copy inside the closure would keep the token alive, and the expiry
  // test could never succeed.
  const std::weak_ptr<int> alive = mAlive;
  net.m_handler.RegisterHandler(name, [this, alive, fn](const Pack& pack) {
    // Stands before the count and the call, so an answer that comes after the router is gone is
    // neither counted nor handled.
    if (alive.expired()) return;
    ++nAnswersRouted;
    (this->*fn)(pack);
  });
}

// Handlers here use the client's login, reconnect, player and guild managers without a null test,
// so those must exist before the link delivers its first answer.
ClientMsgHandler::ClientMsgHandler(Client* client) : mClient(client) {
  NetworkManager* net = Link();
  // Without a link the static hooks at the end stay unset too, not just the handlers.
  if (!net) return;
  auto reg = [&](const char* name, Member fn) { _Reg(*net, name, fn); };
  reg("Msg.Login.Res", &ClientMsgHandler::_HandleLogin);
  reg("Msg.LoadUser.Res", &ClientMsgHandler::_LoadUser);
  reg("Msg.Logout.Res", &ClientMsgHandler::_HandleLogout);
  reg("Msg.GetServers.Res", &ClientMsgHandler::_GetServer);
  reg("Msg.SetServer.Res", &ClientMsgHandler::_SetServer);
  reg("Msg.ReLogin.Res", &ClientMsgHandler::_Relogin);
  reg("Msg.GetCandidates.Res", &ClientMsgHandler::_HandleGetCandidates);
  reg("Msg.DeleteRole.Res", &ClientMsgHandler::_HandleDelRole);
  reg("Msg.CreateRole.Res", &ClientMsgHandler::_HandleCreateRole);
  reg("Msg.SetCurrentRole.Res", &ClientMsgHandler::_HandleSetCurrentRole);
  reg("Msg.UpdateAttrs.Res", &ClientMsgHandler::_UpdateAttrs);
  // The one request among the names bound here: the server relays battle envelopes under it, and
  // they are not answers to something this client asked.
  reg("Msg.BS.Req", &ClientMsgHandler::_BattleSync);
  reg("Msg.ChangeScene.Res", &ClientMsgHandler::_HandleChangeScene);
  reg("Msg.SyncRoles.Res", &ClientMsgHandler::_SyncRoles);
  reg("Msg.SyncPos.Res", &ClientMsgHandler::_SyncPosition);
  reg("Msg.GetConfig.Res", &ClientMsgHandler::_GetConfig);
  reg("Msg.GetVariables.Res", &ClientMsgHandler::_GetVariables);
  reg("Msg.LogEvent.Res", &ClientMsgHandler::_LogEvent);
  reg("Msg.SetEvent.Res", &ClientMsgHandler::_HandleSetEvent);
  reg("Msg.SetCounter.Res", &ClientMsgHandler::_SetCounter);
  reg("Msg.GetCounters.Res", &ClientMsgHandler::_GetCounters);
  reg("Msg.SyncTime.Res", &ClientMsgHandler::_SyncTime);
  reg("Msg.Echo.Res", &ClientMsgHandler::_Echo);
  reg("Msg.Init.Res", &ClientMsgHandler::_InitRes);
  reg("Msg.GetToken.Res", &ClientMsgHandler::_GetToken);
  _RegisterItemHandlers();
  _RegisterBuddyMailHandlers();
  _RegisterRankHandlers();
  _RegisterChatHandlers();
  _RegisterGuildTeamHandlers();
  _RegisterLevelHandlers();

  // The data area reaches the error path, the wait overlay, the login view and the HUD
  // through these.
  DataMsgHandler::OnRecvErrorCode = &ClientMsgHandler::OnRecvErrorCode;
  DataMsgHandler::HideWaitBlock = &UIWaitBlock::HideUI;
  // The view is looked up when the list arrives, not now; with the login view closed the list is
  // dropped. None of these hooks captures this, so they stay callable after the router is gone.
  DataMsgHandler::OnRecvManifest = [](std::shared_ptr<const Msg::GetConfig::Res> list) {
    if (UILogin* view = UILogin::Cur()) view->OnRequestConf(std::move(list));
  };
  ServerConfigMgr::ShowErrorMsg = [](const std::string& s) { HUDInfo::ShowErrorMsg(s); };
}

// Nothing is unregistered from the link: the release of mAlive is what turns the closures left
// there into no-ops.
ClientMsgHandler::~ClientMsgHandler() = default;

// Every call counts as a failure, so callers test for success first. A code ends in one of three
// ways: a silent relogin, a return to login with a platform logout, or a notice only. Since it may
// leave the current session, callers return soon after it and should not rely on the state they
// held before.
void ClientMsgHandler::OnRecvErrorCode(const std::string& sMsg, int32_t nCode) {
  ++nFailureCodes;
  Client* client = Client::Cur();
  bool toLogin = false;
  switch (nCode) {
    case Def::RC_LOGIN_NO_USER:
      if (client && client->mReconnectMgr) {
        LogMgr::Log(LogMgr::LOG_NETWORK, "RC_LOGIN_NO_USER, relogin");
        client->mReconnectMgr->ReqRelogin();
      }
      // Returns without a notice even when there is no client or reconnect manager to send the
      // relogin.
      return;
    case Def::RC_LOGIN_SERVER_CLOSED:
      HUDInfo::ShowErrorMsg(FormKit::Text(1095));
      toLogin = true;
      break;
    case Def::RC_LOGIN_SERVER_MAINTAINING:
      HUDInfo::ShowErrorMsg(FormKit::Text(1094));
      toLogin = true;
      break;
    // Goes back to login without a notice, unlike the two server cases above.
    case Def::RC_ROLE_NO_CURRENT_ROLE:
      toLogin = true;
      break;
    default:
      break;
  }
  if (toLogin) {
    if (client) client->DisconnectAndReturnToLogin();
    // Does not depend on the client: the platform account is logged out even when there is no
    // client to return to login.
    if (PlatformInterface::IsLoggedIn()) PlatformInterface::DoLogout();
    return;
  }
  // A configured text replaces the caller's context entirely; sMsg shows only for codes without
  // one.
  const std::string configured = ResCodeConf::Instance().GetMsg(nCode);
  if (!configured.empty()) {
    HUDInfo::ShowErrorMsg(configured);
    return;
  }
  // With context "Load" and code 7 the notice reads "Load:7"; with an empty context it reads "7",
  // without a leading colon.
  const std::string prefix = sMsg.empty() ? std::string() : sMsg + ":";
  HUDInfo::ShowErrorMsg(prefix + std::to_string(nCode));
}

// Three kinds of outcome: success feeds the login and reconnect managers, known refusals put a
// text on the wait overlay, and the remaining codes go through OnRecvErrorCode. The overlay texts
// are not counted in nFailureCodes.
void ClientMsgHandler::_HandleLogin(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::Login::Res>();
  LogMgr::Log(LogMgr::LOG_FUNCTION, "CLIENT : client logins successful." + std::to_string(res.code()));
  switch (res.code()) {
    case Def::RC_OK:
      LogRemote("LoginOK");
      // Stored before OnLoginOK, so the name is already in place while that call runs.
      mClient->mLoginMgr->sLoginName = res.user();
      mClient->mLoginMgr->OnLoginOK(res);
      mClient->mReconnectMgr->OnLoginOK(res);
      break;
    case Def::RC_LOGIN_LOADING:
      LogRemote("LoginErrLoading");
      UIWaitBlock::ShowUI(FormKit::Text(1050));
      break;
    case Def::RC_LOGIN_BANNED:
      UIWaitBlock::ShowUI("账号因非法操作被封停，请联系客服");
      break;
    case Def::RC_LOGIN_TIMEOUT:
      // The login state sends again, at least a second after its last send.
      mClient->mLoginMgr->OnRecvLogin(res);
      break;
    case Def::RC_LOGIN_INVALID_SERVER:
      UIWaitBlock::ShowUI("服务器维护中...");
      break;
    // Here the closed server only changes the overlay's text and the link stays up. The same code
    // through OnRecvErrorCode, from another answer, disconnects and returns to login.
    case Def::RC_LOGIN_SERVER_CLOSED:
      UIWaitBlock::ShowUI("服务器尚未开启...");
      break;
    case Def::RC_ROLE_LOGIN_ALREADY_IN_GAME:
      UIWaitBlock::ShowUI("角色已登录！！！");
      break;
    default:
      LogRemote("LoginErr" + std::to_string(res.code()));
      OnRecvErrorCode(FormKit::Text(1052), res.code());
      // Applies to every code that lands here, while OnRecvErrorCode logs out only for those that
      // lead back to login.
      if (PlatformInterface::IsLoggedIn()) PlatformInterface::DoLogout();
      break;
  }
}

// The record carries the account's token: it is kept, never written to the log.
void ClientMsgHandler::_LoadUser(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::LoadUser::Res>();
  // The presence of the record decides, not a result code. An answer without one clears mUser, so
  // the record of an earlier answer does not linger.
  if (res.has_user()) mClient->mUser = res.user();
  else mClient->mUser.reset();
}

void ClientMsgHandler::_HandleLogout(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::Logout::Res>();
  MainRole* me = mClient->mPlayerManager->m_MainRole;
  // The player's own logout hides all forms; another role's only removes that player. With no main
  // role each id counts as another player's.
  if (me && me->i64ID() == res.role_id()) mClient->Exit();
  else mClient->mPlayerManager->RemovePlayer(res.role_id());
}

void ClientMsgHandler::_GetServer(const Pack& pack) {
  UIWaitBlock::HideUI();
  const auto res = pack.ParseContent<Msg::GetServers::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(FormKit::Text(1053), res.code());
    // Any failure of the server list ends at login, whereas OnRecvErrorCode alone goes there for a
    // few codes only.
    mClient->DisconnectAndReturnToLogin();
    return;
  }
  if (UILogin* view = UILogin::Cur()) view->OnRecvServers({res.app().begin(), res.app().end()});
}

void ClientMsgHandler::_SetServer(const Pack& pack) {
  UIWaitBlock::HideUI();
  const auto res = pack.ParseContent<Msg::SetServer::Res>();
  if (res.code() != 0) {
    // The view hears of the failure before OnRecvErrorCode, which may leave for login.
    if (UILogin* view = UILogin::Cur()) view->OnSetServerFail();
    OnRecvErrorCode(FormKit::Text(1054), res.code());
    return;
  }
  if (UILogin* view = UILogin::Cur()) view->OnSetServerOK();
}

void ClientMsgHandler::_Relogin(const Pack& pack) {
  LogMgr::Log(LogMgr::LOG_FUNCTION, "CLIENT : client ReLogin recv.");
  // The result code is not tested here; the reconnect manager gets the whole answer, failures
  // included.
  mClient->mReconnectMgr->OnRelogin(pack.ParseContent<Msg::ReLogin::Res>());
}

void ClientMsgHandler::_HandleGetCandidates(const Pack& pack) {
  UIWaitBlock::HideUI();
  const auto res = pack.ParseContent<Msg::GetCandidates::Res>();
  LogMgr::Log(LogMgr::LOG_FUNCTION, "CLIENT : client handle get candidates");
  // The login manager takes the list before the view does, so a view that reads the manager finds
  // the new candidates. Neither call is guarded by a result code.
  mClient->mLoginMgr->OnRecvCandidates(res);
  if (UILogin* view = UILogin::Cur()) view->OnRecvCandidates(res);
}

void ClientMsgHandler::_HandleDelRole(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::DeleteRole::Res>();
  // A refused deletion is dropped without a notice. Success only shows one; the role list is not
  // changed here.
  if (res.code() != 0) return;
  HUDInfo::ShowNotifyMsg(FormKit::Text(1055), ClientSettings::clErrorMsg);
}

// Each failure hides the wait overlay so that the player can try again; on success this handler
// leaves the overlay as it is.
void ClientMsgHandler::_HandleCreateRole(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::CreateRole::Res>();
  switch (res.code()) {
    case Def::RC_OK:
      break;
    case Def::RC_ROLE_CREATE_NAME_USED:
      UIWaitBlock::HideUI();
      HUDInfo::ShowErrorMsg(FormKit::Text(1057));
      return;
    case Def::RC_ROLE_CREATE_INVALID_NAME:
      UIWaitBlock::HideUI();
      HUDInfo::ShowErrorMsg(FormKit::Text(1058));
      return;
    default:
      UIWaitBlock::HideUI();
      OnRecvErrorCode(FormKit::Text(1059), res.code());
      LogRemote("LoginCreateRoleErr" + std::to_string(res.code()));
      return;
  }
  LoginMgr& login = *mClient->mLoginMgr;
  login.lstRoles.push_back(res.role());
  if (UILogin* view = UILogin::Cur()) {
    // Either form may be missing from the view, so each is tested on its own.
    if (view->mRoleSel) view->mRoleSel->CurSelCand = res.role();
    if (view->mRoleCreate) view->mRoleCreate->OnRoleCreateSucc(res.role());
  }
  // By now the role is in the list and the view has been told; without a chosen server only the
  // platform report and the reconnect manager are skipped.
  if (!login.mCurGameServer) {
    // On a channel start-up leaves on: the debug channel is switched off there.
    LogMgr::LogError(LogMgr::LOG_FUNCTION, FormKit::Text(1056));
    return;
  }
  PlatformInterface::SetRoleData("createRole", std::to_string(res.role().id()), res.role().name(), res.role().lvl(),
                                 login.mCurGameServer->idx(), login.mCurGameServer->name(), 0, 0, "");
  mClient->mReconnectMgr->OnSelRole(res.role());
}

void ClientMsgHandler::_HandleSetCurrentRole(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::SetCurrentRole::Res>();
  if (res.code() != 0) {
    // The context is empty, so a code without a configured text shows as a bare number.
    OnRecvErrorCode(std::string(), res.code());
    LogRemote(RoleSelectActive() ? "LoginSetCurrentRoleErr_SelRole" : "LoginSetCurrentRoleErr",
              std::to_string(res.code()));
    return;
  }
  LogMgr::Log(LogMgr::LOG_FUNCTION, "SetCurrentRole:" + std::to_string(res.id()));
  mClient->mLoginMgr->OnRecvSetCurrentRole(res);
  mClient->mReconnectMgr->OnSelRole(res.role());
  // The form is tested after both managers have run, so the tag reflects the screen as they left
  // it.
  LogRemote(RoleSelectActive() ? "LoginSetCurrentRoleOK_SelRole" : "LoginSetCurrentRoleOK");
}

void ClientMsgHandler::_UpdateAttrs(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::UpdateAttrs::Res>();
  if (res.code() != 0) return;
  // The answer is applied to the main role without comparing a role id; before that role exists it
  // is dropped.
  if (MainRole* me = mClient->mPlayerManager->m_MainRole)
    me->UpdateRoleAttr(res.combat(), res.attr(), {res.attr_solo().begin(), res.attr_solo().end()});
}

void ClientMsgHandler::_BattleSync(const Pack& pack) { BSMsgHandler::HandleEnvelope(pack, false); }

void ClientMsgHandler::_HandleChangeScene(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::ChangeScene::Res>();
  if (res.code() != 0) {
    // A refused change also clears the chosen friend, which would otherwise carry over to a later
    // attempt.
    Battle_PVE::mCurFriend.reset();
    if (res.code() == Def::RC_SCENE_ENTER_COST_LESS) engine::Debug::Log("深渊---不足--添加物品");
    OnRecvErrorCode(FormKit::Text(1073), res.code());
    return;
  }
  MainRole* me = mClient->mPlayerManager->m_MainRole;
  // False without a main role: an entry is then ignored below, while a leave is handled as another
  // player's.
  const bool own = me && res.role_id() == me->i64ID();
  GameMode* mode = mClient->curGameMode();
  if (res.oper() == Def::EVENT_SCENE_LEAVE) {
    // The player's own leave changes nothing; the mode is replaced only when the entry to the next
    // scene arrives.
    if (own) return;
    mClient->mPlayerManager->RemovePlayer(res.role_id());
    // The scene gets the id and not a Player pointer, because the manager has just been told to
    // remove that player.
    if (mode && mode->GetScene()) mode->GetScene()->ProcPlayerLeave(res.role_id());
    return;
  }
  if (!own) return;
  const int64_t u = mode && mode->GetScene() ? mode->GetScene()->lSceneUniqueID : 0;
  LogMgr::Log(LogMgr::LOG_FUNCTION, "Check ChangeSceneid:" + std::to_string(u) + "->" + std::to_string(res.dsid()));
  // Guards against rebuilding the scene the player is already in. With current id 7, an answer for
  // 7 is skipped and one for 9 changes the scene. 0 means no current scene, so the change then
  // goes ahead whatever id the answer has.
  if (u != 0 && u == res.dsid()) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, "ChangeScene dsid = old, skipping");
    return;
  }
  mClient->ChangeModeAndScene(res);
}

void ClientMsgHandler::_SyncRoles(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::SyncRoles::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(FormKit::Text(1072), res.code());
    return;
  }
  if (GameMode* mode = mClient->curGameMode()) mode->OnRecvSyncRoles(res);
}

void ClientMsgHandler::_SyncPosition(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::SyncPos::Res>();
  if (res.code() != 0) return;
  GameMode* mode = mClient->curGameMode();
  // A move that belongs to another scene, such as one just left, must not shift a player in the
  // current one.
  if (!mode || mode->SceneIdx() != res.sid()) return;
  MainRole* me = mClient->mPlayerManager->m_MainRole;
  // The server's position for the main role is ignored; only other players are moved from here.
  if (me && me->i64ID() == res.role_id()) return;
  Player* pl = mClient->mPlayerManager->GetPlayer(res.role_id());
  // A player can be known before it has an object in the scene; there is nothing to move until
  // then.
  if (!pl || !pl->mPlayerGO || !mode->GetScene()) return;
  // Tested before the conversion, so a position that is no place never reaches the scene.
  if (!Def::IsPlace(res.pos())) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "role " + std::to_string(res.role_id()) + " moved to no place; refused");
    return;
  }
  mode->GetScene()->ProcPlayerMove(pl, Def::Convert(res.pos()));
}

void ClientMsgHandler::_GetConfig(const Pack& pack) { DataMsgHandler::_GetConfig(pack.ParseContent<Msg::GetConfig::Res>()); }

namespace {
// A counter of the main role or of a spawned player; others are dropped.
void RouteCounter(PlayerManager& players, const Def::Counter& cnt) {
  if (players.m_MainRole && cnt.role() == players.m_MainRole->i64ID()) players.m_MainRole->UpdateCounter(cnt);
  else if (Player* pl = players.GetPlayer(cnt.role())) pl->UpdateCounter(cnt);
}
}  // namespace

void ClientMsgHandler::_SetCounter(const Pack& pack) {
  UIWaitBlock::HideUI();
  const auto res = pack.ParseContent<Msg::SetCounter::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(FormKit::Text(1087), res.code());
    return;
  }
  PlayerManager& players = *mClient->mPlayerManager;
  MainRole* me = players.m_MainRole;
  // Without a main role even another player's counter is dropped.
  if (!res.has_counter() || !me) return;
  const Def::Counter& cnt = res.counter();
  LogMgr::Log(LogMgr::LOG_SYSTEM, "counter " + std::to_string(cnt.type()) + " set to " + std::to_string(cnt.num()));
  // Joining a guild: its data is asked for.
  if (cnt.type() == Def::COUNTER_GUILD_SID && me->GetCounterNum(Def::COUNTER_GUILD_SID, 0) == 0 && cnt.num() > 0)
    mClient->mGuildManager->SendOperGuild(Def::EVENT_GUILD_GET);
  // Must follow the guild test, which needs the value held before this answer. When the guild
  // counter goes from 0 to 42 the request is sent and then 42 is routed; with 42 routed first, the
  // test would no longer find 0.
  RouteCounter(players, cnt);
}

void ClientMsgHandler::_GetCounters(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::GetCounters::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(FormKit::Text(1086), res.code());
    return;
  }
  PlayerManager& players = *mClient->mPlayerManager;
  // Unlike _SetCounter, a batch does not ask for the guild's data when it brings a guild counter.
  if (!players.m_MainRole) return;
  for (const Def::Counter& cnt : res.counter()) RouteCounter(players, cnt);
}

void ClientMsgHandler::_SyncTime(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::SyncTime::Res>();
  // A failed answer leaves the client's clock as it was.
  if (res.code() != 0) {
    OnRecvErrorCode("STm:", res.code());
    return;
  }
  GameTime::SyncTime(res.time());
}

// The code is the echoed request code, not a result code.
void ClientMsgHandler::_Echo(const Pack& pack) { NetMsgHandler::_Echo(pack.ParseContent<Msg::Echo::Res>()); }

void ClientMsgHandler::_InitRes(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::Init::Res>();
  // Only the full server is acted on; every other code, success included, passes without effect.
  if (res.code() != Def::RC_LOGIN_USER_LIMIT) return;
  LogMgr::Log(LogMgr::LOG_NETWORK, "ServerFull exiting network");
  // Set before the link is closed, so code that runs during Exit can already read it.
  mClient->mLoginMgr->bServerFull = true;
  if (NetworkManager* net = Link()) net->Exit();
}

void ClientMsgHandler::_GetToken(const Pack& pack) {
  // The token handler works on the link itself, so without one the answer is dropped unparsed.
  if (NetworkManager* net = Link()) NetMsgHandler::_GetToken(*net, pack.ParseContent<Msg::GetToken::Res>());
}
