/*
 * Carries a login from the channel SDK to the game server. DoLogin asks the SDK component, which
 * calls SendInfoToCheckServer once the user is known; the answer comes back through OnWWWDone, and
 * its ticket goes to the component and then to LoginMgr. InitPlatformObject has to run first,
 * since it registers the web-request listener and sets mPlat. Without a component the forwarding
 * calls do nothing or give a default.
 */
#include "login/PlatformInterface.h"

#include <nlohmann/json.hpp>

#include "core/AppConfig.h"
#include "core/LogMgr.h"
#include "login/LoginFeedback.h"
#include "login/LoginMgr.h"
#include "login/PlatformZorvik.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/Engine.h"

// Created on first use and alive until the process ends, so the listener pointer given to
// WWWNotifier does not dangle during play.
PlatformInterface& PlatformInterface::Instance() {
  static PlatformInterface inst;
  return inst;
}

// The listener is registered even when no engine is running; the object and the component need
// one.
void PlatformInterface::InitPlatformObject() {
  WWWNotifier::AddListener(&Instance());
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  engine::GameObject* go = eng->Find("Platform");
  if (!go) {
    go = eng->CreateGameObject("Platform");
    LogMgr::Log(LogMgr::LOG_DEBUG, "Startup: Create Platform Obj");
  }
  eng->DontDestroyOnLoad(go);
  // A repeated call stops here, so the component is neither added nor initialised twice.
  if (go->GetComponent<PlatformZorvik>()) return;
  LogMgr::Log(LogMgr::LOG_DEBUG, "Startup: add the SDK component");
  auto* comp = go->AddComponent<PlatformZorvik>();
  mPlat = comp;
  comp->Init();
}

std::string PlatformInterface::PlatformName() { return mPlat ? mPlat->GetPlatformName() : std::string(); }

std::string PlatformInterface::PackageName() {
  android::Activity::Current().CallStringMethod("getPackageManager");
  return android::Activity::Current().CallStringMethod("getPackageName");
}

std::string PlatformInterface::VersionName() { return mPlat ? mPlat->GetVersionName() : std::string(); }

void PlatformInterface::OnInitOK(const std::string& param) {
  LogMgr::Log(LogMgr::LOG_DEBUG, "OnInitOK " + param);
  bInited = true;
}

// The message is kept for the login to show later, while the box tells the player at once to check
// the network connection.
void PlatformInterface::OnInitFail(const std::string& param) {
  LogMgr::LogError(LogMgr::LOG_PLATFORMSDK, "OnInitFail " + param);
  bInitFailed = true;
  sInitFailMsg = param;
  LoginFeedback::ShowMessageBox("Login", "登录组件无法连接网络，请开启网络连接后再试");
}

// The component's return value is not used: the outcome arrives later as an SDK callback.
void PlatformInterface::DoLogin(const std::string& platform) {
  OutputMsg("Calling DoLogin: " + platform);
  if (mPlat) mPlat->DoLogin(platform);
}

void PlatformInterface::CheckHotUpdate() {
  OutputMsg("CheckHotUpdate: ");
  if (mPlat) mPlat->CheckHotUpdate();
}

// The record is one comma-joined line and is kept even without a component, for example
// "enter,77,Ann,12,3,S3,50,1,Red". The balance and the guild go into the record only; the
// component gets its own from GetPremiumBalance and GetGuildName.
void PlatformInterface::SetRoleData(const std::string& sType, const std::string& roleid, const std::string& rolename,
                                    int32_t level, int32_t serverid, const std::string& servername, int32_t balance,
                                    int32_t vip, const std::string& guild) {
  lstRoleData.push_back(sType + "," + roleid + "," + rolename + "," + std::to_string(level) + "," +
                        std::to_string(serverid) + "," + servername + "," + std::to_string(balance) + "," +
                        std::to_string(vip) + "," + guild);
  if (mPlat) mPlat->SetRoleData(sType, roleid, rolename, level, serverid, servername, vip);
}

void PlatformInterface::DoQueryAccount() { OutputMsg("Calling DoQueryAccount: "); }

void PlatformInterface::DoConsume(const std::string& sBuyName, int32_t nUnitPrice, int32_t nCount,
                                  const std::string& sCallBackInfo, const std::string& sCallBackUrl) {
  OutputMsg("Calling DoConsume: ");
  if (mPlat) mPlat->DoConsume(sBuyName, nUnitPrice, nCount, sCallBackInfo, sCallBackUrl);
}

void PlatformInterface::DoLogout() {
  OutputMsg("Calling Plat.Logout: ");
  // Counts requests, not completed logouts, so it rises without a component too.
  ++nLogoutCount;
  if (mPlat) mPlat->DoLogout();
}

void PlatformInterface::DoShowUserCenter() {
  OutputMsg("Calling SDK.UserCenter: ");
  if (mPlat) mPlat->DoShowUserCenter();
}

bool PlatformInterface::IsLoggedIn() { return mPlat ? mPlat->IsLoggedIn() : bLoggedIn; }

void PlatformInterface::OnExitGame() {
  OutputMsg("OnExitGame: ");
  if (mPlat) mPlat->ExitGame();
}

void PlatformInterface::OnCheckServerCallBack(const std::string& argStr) {
  if (mPlat) mPlat->OnCheckServerCallBack(argStr);
}

// Without a current LoginMgr the login result is dropped.
void PlatformInterface::OnPlatformLoginSucc(const std::string& id, const std::string& json) {
  if (LoginMgr* lm = LoginMgr::Cur()) lm->OnPlatformLoginSucc(id, json);
}

void PlatformInterface::OnLogin(const std::string& id, const std::string& json) {
  if (fnOnLogin)
    fnOnLogin(id, json);
  else
    OnPlatformLoginSucc(id, json);
}

void PlatformInterface::OnLogout(const std::string&) {
  LoginMgr::ReturnToLogin();
}

void PlatformInterface::OutputMsg(const std::string& msg) { LogMgr::Log(LogMgr::LOG_PLATFORMSDK, msg); }

// Works byte by byte, so a UTF-8 character becomes several escapes. A slash is 0x2F: the high half
// 2 and the low half 15 pick '2' and 'F', giving "%2F".
std::string PlatformInterface::UrlEncode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a negative char would be invalid for isalnum and would index
  // outside the hex digits.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Values that come from outside are encoded, so an '&' inside a token cannot begin a new
// parameter. The device id is empty when no engine is running.
std::string PlatformInterface::BuildAuthUrl(const std::string& userid, const std::string& token,
                                            const std::string& channel_code) {
  std::string device;
  if (engine::Engine* eng = engine::Engine::Current()) device = eng->app().deviceUniqueIdentifier;
  // "verison" is the key the account service reads.
  return sAccountHost + "/v1/account/auth?verison=" + UrlEncode(AppConfig::sProtoVer) + "&app_id=1001" +
         "&platform=gh&channel=gh&user_id=" + UrlEncode(userid) + "&token=" + UrlEncode(token) +
         "&device_id=" + UrlEncode(device) + "&device_type=Android&mode=" + UrlEncode(AppConfig::sLoginMode) +
         "&product_code=&channel_code=" + UrlEncode(channel_code);
}

void PlatformInterface::SendInfoToCheckServer(const std::string& userid, const std::string& token,
                                              const std::string& channel_code) {
  OutputMsg("account check for the SDK login");  // the address carries the token: not logged
  FunctionParamSet fps;
  fps.Set("RepeatOnError", int32_t{999});
  // The tag "Auth" is what OnWWWDone and OnWWWError use to recognise the answer to this request.
  WWWNotifier::AddRequest(BuildAuthUrl(userid, token, channel_code), "Auth", &fps);
}

// Accepts the code as an integer or as a numeric string, so 0 and "0" both mean success. A nonzero
// code goes to ReportErrorCode and gives no ticket. The other failures throw and end in the single
// catch below.
std::optional<std::string> PlatformInterface::_ParseEvent(const std::string& s) {
  try {
    nlohmann::json j = nlohmann::json::parse(s);
    if (!j.is_object() || !j.contains("code")) throw std::runtime_error("account answer without code");
    const nlohmann::json& c = j["code"];
    int64_t code = 0;
    if (c.is_number_integer()) {
      code = c.get<int64_t>();
    } else if (c.is_string()) {
      size_t used = 0;
      const std::string cs = c.get<std::string>();
      code = std::stoll(cs, &used);
      // stoll stops at the first non-digit, so "0abc" would read as 0; comparing the used length
      // rejects it. Text without digits or out of range makes stoll itself throw.
      if (used != cs.size()) throw std::runtime_error("account answer code not numeric");
    } else {
      throw std::runtime_error("account answer code not numeric");
    }
    if (code != 0) {
      LoginMgr::ReportErrorCode("WWWGetAnyFail:", static_cast<int32_t>(code));
      return std::nullopt;
    }
    // A missing event, a missing arg_str or one of the wrong type leaves the ticket empty and
    // shares the handling below.
    auto ev = j.find("event");
    std::string ticket;
    if (ev != j.end() && ev->is_object()) {
      auto a = ev->find("arg_str");
      if (a != ev->end() && a->is_string()) ticket = a->get<std::string>();
    }
    if (ticket.empty()) {
      // An accepted answer without a ticket cannot go on: say so instead of ending silently.
      LogMgr::LogError(LogMgr::LOG_PLATFORMSDK, "account answer without a ticket");
      LoginFeedback::ShowErrorMsg("服务器忙，请重新登录");
      return std::nullopt;
    }
    return ticket;
  } catch (const std::exception&) {
    // The parser's message may quote the body, which can hold the ticket.
    LogMgr::LogError(LogMgr::LOG_PLATFORMSDK, "account answer unreadable");
    return std::nullopt;
  }
}

void PlatformInterface::OnWWWDone(WWWNotifier::WWWRequest& req) {
  if (req.sTag != "Auth") return;
  // An empty result was already reported by _ParseEvent, so nothing more is done here.
  if (auto ticket = _ParseEvent(req.RecvText())) OnCheckServerCallBack(*ticket);
}

void PlatformInterface::OnWWWError(WWWNotifier::WWWRequest& req) {
  if (req.sTag != "Auth") return;
  LoginFeedback::ShowErrorMsg("服务器忙，请重新登录");
}

// Only the pointer to the component is dropped, the object is not destroyed. The role records, the
// logout count, fnOnLogin and the account host keep their values.
void PlatformInterface::Reset() {
  bInited = false;
  bInitFailed = false;
  sInitFailMsg.clear();
  mPlat = nullptr;
  PlatformZorvik::IsLogin = false;
  WWWNotifier::RemoveListener(&Instance());
}
