#pragma once
// The channel SDK bridge: PlatformComp is the interface of the SDK component on the object
// "Platform"; PlatformInterface is the static facade the client and the scripts use, the
// account check over HTTP ("/v1/account/auth") and the hand-over to the game-server login.
// Process-wide static state; main thread only. Credentials are never written to the log.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/WWWNotifier.h"
#include "platform/engine/Component.h"

class PlatformComp {
 public:
  virtual ~PlatformComp() = default;
  virtual void Init() = 0;
  virtual std::string GetPlatformName() = 0;
  virtual std::string GetVersionName() = 0;
  virtual std::string DoLogin(const std::string& platform) = 0;
  virtual std::string DoLoginCheckServer() = 0;
  virtual void OnCheckServerCallBack(const std::string& argStr) = 0;
  virtual void CheckHotUpdate() = 0;
  virtual void SetRoleData(const std::string& sType, const std::string& roleid, const std::string& rolename,
                           int32_t level, int32_t serverid, const std::string& servername, int32_t vip) = 0;
  virtual void DoShowUserCenter() = 0;
  virtual bool IsLoggedIn() = 0;
  virtual void DoConsume(const std::string& itemName, int32_t unitPrice, int32_t defaultCount,
                         const std::string& callBackInfo, const std::string& callBackUrl) = 0;
  virtual void DoLogout() = 0;
  virtual void ExitGame() = 0;
};

// A component so that the object "Platform" can be asked for it; the SDK component derives
// from it. The instance of Instance() is a free object: the registered web-request listener.
class PlatformInterface : public engine::Component, public WWWNotifier::Listener {
 public:
  static PlatformInterface& Instance();

  static inline bool bInited = false;
  // Our stand-in also reports a failed initialisation; the login stops with its message.
  static inline bool bInitFailed = false;
  static inline std::string sInitFailMsg;
  static inline PlatformComp* mPlat = nullptr;
  // The SDK's logged-in flag (the component's IsLogin), and records of the logouts and
  // role data reports asked for.
  static inline bool bLoggedIn = false;
  static inline int nLogoutCount = 0;
  static inline std::vector<std::string> lstRoleData;
  // The account-check endpoint (scheme, host and port), a deployment setting.
  static inline std::string sAccountHost = "http://127.0.0.1:8090";

  static void InitPlatformObject();
  static std::string PlatformName();
  static std::string OSName() { return "Android"; }
  static std::string PackageName();
  static std::string VersionName();

  static void OnInitOK(const std::string& param);
  static void OnInitFail(const std::string& param);
  static void DoLogin(const std::string& platform);
  static void CheckHotUpdate();
  static void SetRoleData(const std::string& sType, const std::string& roleid, const std::string& rolename,
                          int32_t level, int32_t serverid, const std::string& servername, int32_t balance,
                          int32_t vip, const std::string& guild);
  static void DoQueryAccount();
  static void DoConsume(const std::string& sBuyName, int32_t nUnitPrice, int32_t nCount,
                        const std::string& sCallBackInfo, const std::string& sCallBackUrl);
  static void DoLogout();
  static void DoShowUserCenter();
  static bool IsLoggedIn();
  static void OnExitGame();
  static void OnCheckServerCallBack(const std::string& argStr);
  static void OnPlatformLoginSucc(const std::string& id, const std::string& json);
  // The SDK's login: to the client (fnOnLogin, assigned by the process wiring), else straight
  // to the login state.
  static void OnLogin(const std::string& id, const std::string& json);
  static inline std::function<void(const std::string&, const std::string&)> fnOnLogin;
  static void OnLogout(const std::string& json);
  static void OnConsumeSucc(const std::string&) {}
  static void OnConsumeFail(const std::string&) {}
  static void SendInfoToCheckServer(const std::string& userid, const std::string& token,
                                    const std::string& channel_code);
  static void OutputMsg(const std::string& msg);

  // The account-check address with its query, values URL-encoded.
  static std::string BuildAuthUrl(const std::string& userid, const std::string& token,
                                  const std::string& channel_code);
  // The ticket of an accepted answer; nothing (with the reason reported) otherwise.
  static std::optional<std::string> _ParseEvent(const std::string& s);
  static std::string UrlEncode(const std::string& s);

  void OnWWWDone(WWWNotifier::WWWRequest& req) override;
  void OnWWWError(WWWNotifier::WWWRequest& req) override;

  // Forgets the SDK state (tests and a fresh process).
  static void Reset();
};
