/*
 * Drives the login as a chain of events rather than one call. OnPlatformLoginSucc stores the
 * account and starts the connection, the link's connected event sends the request from those
 * stored fields, and OnRecvLogin acts on the answer's code. The account must therefore be stored
 * before the link connects. Candidates and the current role arrive as separate answers: the first
 * are kept here, the second is passed on through the static hooks.
 */
#include "login/LoginMgr.h"

#include "Msg/SetCurrentRole.pb.h"
#include "core/LogMgr.h"
#include "login/UILogin.h"
#include "data/GameLang.h"
#include "login/GameServerMgr.h"
#include "login/LoginFeedback.h"
#include "login/PlatformInterface.h"
#include "platform/engine/Engine.h"
#include "script/ScriptMgr.h"

namespace {
LoginMgr* gCur = nullptr;
}

LoginMgr::LoginMgr() : LoginMgr(NetworkManager::Cur()) {}

LoginMgr::LoginMgr(NetworkManager* net) : mNet(net) {
  // The instance made last becomes the current one.
  gCur = this;
  if (mNet) mNet->AddEventListener(this);
}

LoginMgr::~LoginMgr() {
  // The link is not owned but is used here, so it must outlive this object. Without the removal it
  // would keep a pointer to a destroyed listener.
  if (mNet) mNet->RemoveEventListener(this);
  // An older instance must not clear the pointer to a newer one.
  if (gCur == this) gCur = nullptr;
}

LoginMgr* LoginMgr::Cur() { return gCur; }

UILogin* LoginMgr::UI() { return UILogin::Cur(); }

void LoginMgr::ReportErrorCode(const std::string& context, int32_t code) {
  if (OnRecvErrorCode) OnRecvErrorCode(context, code);
}

void LoginMgr::ReturnToLogin() {
  if (OnReturnToLogin) OnReturnToLogin();
}

void LoginMgr::KeyBack() {
  // The town or fight form takes the back key; without a hook it is only logged.
  if (OnKeyBack)
    OnKeyBack();
  else
    LogMgr::Log(LogMgr::LOG_PLATFORMSDK, "back key");
}

void LoginMgr::LogRemote(const std::string& key, const std::string& arg) {
  lua::LuaValues args{lua::LuaValue(key)};
  // An empty argument is left out, so the script gets one value instead of a second empty string.
  if (!arg.empty()) args.emplace_back(arg);
  ScriptMgr::Instance().ScriptStaticCall("Login.LogRemote", args);
}

void LoginMgr::OnPlatformLoginSucc(const std::string& id, const std::string& json) {
  sLoginName = id;
  sLoginParam = json;
  // The account is already stored at this point, but without a chosen gate neither the connection
  // nor the script call follows.
  const auto& gate = GameServerMgr::Instance().mCurGate;
  if (!gate) {
    LoginFeedback::ShowErrorMsg(GameLang::GetText(1048));
    return;
  }
  if (mNet) {
    LoginFeedback::ShowWaitBlock(GameLang::GetText(1049));
    LogMgr::Log(LogMgr::LOG_NETWORK, "connecting to gate " + std::to_string(gate->id) + " at " + gate->ip + ":" +
                                         std::to_string(gate->port));
    // No login request is sent here: it goes out from OnNetworkEvent once the link reports
    // connected.
    mNet->ConnectToServer(gate->ip, gate->port, true);
  }
  ScriptMgr::Instance().ScriptStaticCall("Login.OnPlatformLoginSucc", {lua::LuaValue(id), lua::LuaValue(json)});
}

void LoginMgr::OnNetworkEvent(NetworkManager::NetworkEvent nEvent) {
  // During a reconnect the link's events are ignored here. Otherwise connected would send a fresh
  // login request, and connectFail would log the account out.
  if (IsReconnecting && IsReconnecting()) return;
  switch (nEvent) {
    case NetworkManager::NetworkEvent::connected:
      _SendLoginReq(false);
      break;
    case NetworkManager::NetworkEvent::connectFail:
      LoginFeedback::HideWaitBlock();
      LoginFeedback::ShowErrorMsg(GameLang::GetText(774));
      PlatformInterface::DoLogout();
      break;
    case NetworkManager::NetworkEvent::disconnected:
      LoginFeedback::HideWaitBlock();
      // The flag counts for one disconnect only. It picks the server-full text and is cleared, so
      // the next loss of the link shows the ordinary text again.
      if (bServerFull) {
        bServerFull = false;
        LoginFeedback::ShowErrorMsg("服务器满");
      } else {
        LoginFeedback::ShowErrorMsg(GameLang::GetText(773));
      }
      break;
    default:
      break;
  }
}

void LoginMgr::_SendLoginReq(bool) {
  // Nothing is shown when no request went out, since no answer would come to end the wait.
  if (!_SendLoginPack()) return;
  // Until the role is in town after this login, the player waits on the login.
  if (IsFirstEnterLobby && IsFirstEnterLobby()) LoginFeedback::ShowWaitBlock("登录中...");
}

bool LoginMgr::_SendLoginPack() {
  if (!GameServerMgr::Instance().mCurGate || !mNet) return false;
  Msg::Login::Req req;
  req.set_user(sLoginName);
  req.set_json(sLoginParam);
  // The device fields are filled only when an engine is running; the request is sent without them
  // otherwise.
  if (engine::Engine* eng = engine::Engine::Current()) {
    req.set_device(eng->app().deviceUniqueIdentifier);
    req.set_device_type(eng->app().deviceModel);
  }
  ++nLoginSent;
  mNet->SendPack("Msg.Login.Req", req);  // never logged: it carries the ticket
  return true;
}

void LoginMgr::OnRecvLogin(const Msg::Login::Res& res) {
  switch (res.code()) {
    case 0:
      LogRemote("LoginOK");
      // The server's spelling of the user replaces the SDK's id, so a later request sends this
      // name with the sLoginParam stored before.
      sLoginName = res.user();
      OnLoginOK(res);
      break;
    case 10020005:
      LogRemote("LoginErrLoading");
      LoginFeedback::ShowWaitBlock(GameLang::GetText(1050));
      break;
    case 10020008:
      LoginFeedback::ShowWaitBlock("账号因非法操作被封停，请联系客服");
      break;
    case 10020100:
      // One new request for every time-out answer, at once: the server paces the retries.
      LoginFeedback::ShowWaitBlock(GameLang::GetText(1051));
      _SendLoginPack();
      break;
    case 10022005:
      LoginFeedback::ShowWaitBlock("服务器维护中...");
      break;
    case 10022006:
      LoginFeedback::ShowWaitBlock("服务器尚未开启...");
      break;
    case 10200103:
      LoginFeedback::ShowWaitBlock("角色已登录！！！");
      break;
    default:
      LogRemote("LoginErr" + std::to_string(res.code()));
      ReportErrorCode(GameLang::GetText(1052), res.code());
      // Codes without a case of their own end the SDK session too, but only if one is open.
      if (PlatformInterface::IsLoggedIn()) PlatformInterface::DoLogout();
      break;
  }
}

void LoginMgr::OnRecvCandidates(const Msg::GetCandidates::Res& res) {
  // The whole list is replaced, so roles from an earlier answer do not remain.
  lstRoles.assign(res.candidate().begin(), res.candidate().end());
  lLastRoleID = res.last();
}

void LoginMgr::UpdateCandidate(const Def::Role& role) {
  // Only the first role with this id is replaced; an unknown id adds nothing.
  for (Def::Role& r : lstRoles)
    if (r.id() == role.id()) {
      r = role;
      return;
    }
}

void LoginMgr::OnRecvSetCurrentRole(const Msg::SetCurrentRole::Res& res) {
  const Def::Role& role = res.role();
  // The role that is already the main role only takes its items and quests.
  if (!HasMainRole() || MainRoleID() != role.id()) {
    if (SetMainRole) SetMainRole(role);
    // Checked again because the hook may be unset or may not have made a main role. Items and
    // quests are then not handed on.
    if (!HasMainRole()) return;
  }
  if (MainRoleUpdateItem)
    for (const Def::Item& item : role.item()) MainRoleUpdateItem(item);
  if (AddUpdateQuest)
    for (const Def::Quest& quest : role.quest()) AddUpdateQuest(quest);
}

void LoginMgr::AddGSToRecord(int32_t id) {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  auto& p = eng->prefs();
  // The three old values are read before any write, so the shifts below work from the record as it
  // was.
  std::string s1 = p.GetString("recordUserLoginServer1"), s2 = p.GetString("recordUserLoginServer2"),
              s3 = p.GetString("recordUserLoginServer3");
  std::string sid = std::to_string(id);
  auto set = [&](const char* key, const std::string& oldv, const std::string& newv) {
    if (oldv != newv) p.SetString(key, newv);
  };
  // With 7, 5, 3 on record, id 9 gives 9, 7, 5; id 5 gives 5, 7, 3; id 3 gives 3, 7, 5. Id 7 is
  // already first and changes nothing. An id already on record is moved instead of being added
  // twice.
  if (sid != s1 && sid != s2 && sid != s3) {
    set("recordUserLoginServer1", s1, sid);
    set("recordUserLoginServer2", s2, s1);
    set("recordUserLoginServer3", s3, s2);
  } else if (sid == s2) {
    // Used last goes first; the three ids stay the same.
    set("recordUserLoginServer1", s1, sid);
    set("recordUserLoginServer2", s2, s1);
  } else if (sid == s3 && sid != s1) {
    set("recordUserLoginServer1", s1, sid);
    set("recordUserLoginServer2", s2, s1);
    set("recordUserLoginServer3", s3, s2);
  }
  p.Save();
}
