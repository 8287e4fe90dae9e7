#pragma once
// The channel SDK component on the object "Platform": forwards to the activity by method
// name and receives the SDK's callbacks by name. Kept across scene loads; one per process.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "login/PlatformInterface.h"
#include "platform/android/AndroidBridge.h"

class PlatformZorvik : public PlatformInterface, public PlatformComp {
 public:
  ~PlatformZorvik() override;
  static inline bool& IsLogin = PlatformInterface::bLoggedIn;
  std::string versionName;
  std::string m_sLoginName;

  void Init() override;
  std::string GetPlatformName() override { return "zorvik_gh"; }
  std::string GetVersionName() override { return versionName; }
  void SetVersionName(const std::string& v) { versionName = v; }
  std::string DoLogin(const std::string& platform) override;
  std::string DoLoginCheckServer() override;
  void OnCheckServerCallBack(const std::string& argStr) override;
  void CheckHotUpdate() override;
  void SetRoleData(const std::string& sType, const std::string& roleid, const std::string& rolename, int32_t level,
                   int32_t serverid, const std::string& servername, int32_t vip) override;
  void DoShowUserCenter() override;
  bool IsLoggedIn() override { return IsLogin; }
  void DoConsume(const std::string& itemName, int32_t unitPrice, int32_t defaultCount,
                 const std::string& callBackInfo, const std::string& callBackUrl) override;
  void DoLogout() override;
  void ExitGame() override {}

  // One SDK callback by method name; unknown names and bad payloads are logged and dropped.
  void OnSdkMessage(const std::string& method, const std::string& payload);
  // The login parameter text handed to the game-server login.
  static std::string MakeLoginParam(const std::string& ticket);

  // Role values the SDK reports need from other areas; unset gives 0 or the empty text.
  static inline std::function<std::string()> GetCurGateName;
  static inline std::function<std::string()> GetGuildName;
  static inline std::function<int64_t()> GetPremiumBalance;
  static inline std::function<int64_t()> GetUserCreateTime;
  static inline std::function<int64_t()> GetServerTime;
  struct MainRoleFacts {
    int64_t id = 0;
    std::string name;
    int32_t level = 0;
    int32_t vip = 0;
  };
  static inline std::function<MainRoleFacts()> GetMainRole;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CallMethod(const std::string& name, std::vector<android::CallArg> args = {});
};
