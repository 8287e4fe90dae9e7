#pragma once
// The bridge to the channel's account and payment SDK, carried by the engine object
// "Platform". For now it makes that object and keeps the initialised flag and platform name;
// the account state, the logout and the role data reports are stand-ins that keep what was
// asked for until the SDK bridge lands.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

class PlatformInterface : public engine::Component {
 public:
  // False until the SDK reports its initialisation.
  static inline bool bInited = false;
  static inline std::string sPlatformName;

  static std::string PlatformName() { return sPlatformName; }
  // Makes the object "Platform" (when missing), kept across scene loads, with this component.
  static void InitPlatformObject();

  // Whether the channel SDK reports a logged-in account.
  static bool IsLoggedIn() { return bLoggedIn; }
  static void DoLogout() {
    bLoggedIn = false;
    ++nLogoutCount;
  }
  // Kind ("createRole", "enterServer", "levelUp"), role id, role name, level, server id,
  // server name, balance, VIP, guild.
  static void SetRoleData(const std::string& sType, const std::string& roleid, const std::string& rolename, int level,
                          int serverid, const std::string& servername, int balance, int vip, const std::string& guild) {
    lstRoleData.push_back(sType + "," + roleid + "," + rolename + "," + std::to_string(level) + "," +
                          std::to_string(serverid) + "," + servername + "," + std::to_string(balance) + "," +
                          std::to_string(vip) + "," + guild);
  }

  static inline bool bLoggedIn = false;
  static inline int nLogoutCount = 0;
  static inline std::vector<std::string> lstRoleData;
};
