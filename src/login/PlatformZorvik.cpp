/*
 * Turns game requests into activity calls and SDK messages into login, logout and pay events.
 * Requests return at once; their results come in through Update, which pumps the message queue
 * into OnSdkMessage. A successful login stores the user name and starts the account check, whose
 * ticket returns to OnCheckServerCallBack and is joined with that name for the game-server login.
 * The logged-in flag is shared with PlatformInterface.
 */
#include "login/PlatformZorvik.h"

#include <nlohmann/json.hpp>

#include "core/LogMgr.h"
#include "login/LoginMgr.h"
#include "platform/engine/Engine.h"

void PlatformZorvik::Awake() {
  engine().DontDestroyOnLoad(gameObject());
  // The handler captures this, so it has to be unregistered before the component goes away;
  // OnDestroy and the destructor see to that.
  android::Messages::Register("Platform", [this](const std::string& m, const std::string& p) { OnSdkMessage(m, p); });
}

void PlatformZorvik::OnDestroy() {
  android::Messages::Unregister("Platform");
  // The comparison converts this to PlatformComp*, so it works although that base lies at another
  // address within the object.
  if (mPlat == this) mPlat = nullptr;
}

// Covers a component that is freed without OnDestroy. After OnDestroy mPlat no longer points here,
// so a handler registered since then under the same name is left alone.
PlatformZorvik::~PlatformZorvik() {
  if (mPlat == this) {
    mPlat = nullptr;
    android::Messages::Unregister("Platform");
  }
}

void PlatformZorvik::Init() {
  // The SDK initialises itself with the activity; its own callback only confirms (or
  // reports a failure) later.
  PlatformInterface::OnInitOK("OK");
}

void PlatformZorvik::CallMethod(const std::string& name, std::vector<android::CallArg> args) {
  android::Activity::Current().CallMethod(name, std::move(args));
}

// The empty return carries no result; success arrives as OnLoginSuccessedCallBack.
std::string PlatformZorvik::DoLogin(const std::string&) {
  CallMethod("LoginSDK");
  return {};
}

std::string PlatformZorvik::DoLoginCheckServer() {
  PlatformInterface::SendInfoToCheckServer(m_sLoginName, "", "");
  return {};
}

// dump adds the quotes and escapes the ticket, so a ticket ab"c gives "ab\"c" and the text stays
// valid JSON.
std::string PlatformZorvik::MakeLoginParam(const std::string& ticket) {
  return "{ \"token\": " + nlohmann::json(ticket).dump() + "} ";
}

// Relies on m_sLoginName from the login callback, because the account answer brings only the
// ticket.
void PlatformZorvik::OnCheckServerCallBack(const std::string& argStr) {
  PlatformInterface::OnPlatformLoginSucc(m_sLoginName, MakeLoginParam(argStr));
}

void PlatformZorvik::CheckHotUpdate() { CallMethod("CheckHotUpdate"); }

void PlatformZorvik::SetRoleData(const std::string& sType, const std::string& roleid, const std::string& rolename,
                                 int32_t level, int32_t serverid, const std::string&, int32_t vip) {
  auto num = [](const auto& fn) { return fn ? std::to_string(fn()) : std::string("0"); };
  // The activity takes these by position, so their order must not change. Numbers are sent as
  // text.
  CallMethod("SetRoleData", {std::to_string(level), roleid, rolename, GetCurGateName ? GetCurGateName() : "",
                             std::string(), std::to_string(serverid), std::to_string(vip), sType,
                             num(GetPremiumBalance), GetGuildName ? GetGuildName() : "", num(GetUserCreateTime),
                             num(GetServerTime)});
}

void PlatformZorvik::DoShowUserCenter() { CallMethod("ShowUserCenter"); }

// The price and the count go as integers, the role and server values as text. Without a current
// server the index is 0, and without GetMainRole the role values are zeros and an empty name.
void PlatformZorvik::DoConsume(const std::string& itemName, int32_t unitPrice, int32_t defaultCount,
                               const std::string& callBackInfo, const std::string& callBackUrl) {
  MainRoleFacts r = GetMainRole ? GetMainRole() : MainRoleFacts{};
  int32_t idx = 0;
  if (LoginMgr* lm = LoginMgr::Cur(); lm && lm->mCurGameServer) idx = lm->mCurGameServer->idx();
  CallMethod("Pay", {itemName, unitPrice, callBackUrl, defaultCount, callBackInfo, std::to_string(idx),
                     GetCurGateName ? GetCurGateName() : "", std::to_string(r.id), r.name, std::to_string(r.level),
                     std::to_string(r.vip)});
}

void PlatformZorvik::DoLogout() {
  LogMgr::Log(LogMgr::LOG_PLATFORMSDK, "PlatformZorvik: DoLogout");
  CallMethod("Logout");
}

void PlatformZorvik::Update() {
  // The SDK's callbacks reach the game on the main thread, once per frame.
  android::Messages::Pump();
  // Both keys are the back key of a keyboard.
  const engine::Input& in = engine().input();
  // A back key only asks for a logout. What follows depends on the SDK's answer in OnSdkMessage.
  if (in.GetKeyDown(engine::KeyCode::Backspace) || in.GetKeyDown(engine::KeyCode::Escape)) DoLogout();
}

void PlatformZorvik::OnSdkMessage(const std::string& method, const std::string& payload) {
  try {
    if (method == "OnInitCallBack") {
      PlatformInterface::OnInitOK(payload);
    } else if (method == "OnInitFailCallBack") {
      PlatformInterface::OnInitFail(payload);
    } else if (method == "OnLoginSuccessedCallBack") {
      nlohmann::json j = nlohmann::json::parse(payload);
      if (!j.is_object()) throw std::runtime_error("login callback payload is not an object");
      // Throws when the field is missing or not a string, which drops the whole callback.
      auto text = [&](const char* key) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) throw std::runtime_error(std::string("login callback without ") + key);
        return it->get<std::string>();
      };
      // All three fields are read before any state changes, so a bad payload leaves the flag and
      // the stored name as they were.
      std::string user = text("userId"), token = text("token"), pid = text("pid");
      IsLogin = true;
      // Stored before the check starts, since the answer is paired with this name.
      m_sLoginName = user;
      PlatformInterface::SendInfoToCheckServer(user, token, pid);
    } else if (method == "OnLogoutSuccessedCallBack") {
      IsLogin = false;
      // The payload "1" is handled as a back key; any other value returns the player to the login.
      if (payload == "1") {
        LoginMgr::KeyBack();
      } else {
        LogMgr::Log(LogMgr::LOG_PLATFORMSDK, "PlatformZorvik: OnLogoutSuccessedCallBack");
        PlatformInterface::OnLogout(payload);
      }
    } else if (method == "OnPaySuccessedCallBack") {
      if (payload == "0") PlatformInterface::OnConsumeSucc(payload);
    } else {
      LogMgr::LogWarning(LogMgr::LOG_PLATFORMSDK, "unknown SDK callback " + method);
    }
  } catch (const std::exception&) {
    // The reason may quote the payload, which can hold a token: name the callback only.
    LogMgr::LogError(LogMgr::LOG_PLATFORMSDK, "SDK callback " + method + " dropped: bad payload");
  }
}
