#pragma once
// The game-master echo store: what GM scripts on other clients sent back on the echo channel,
// grouped by text with the roles that returned it, and one "name:text" line per echo. Neither
// has a size limit; it lives for the process (a return to login keeps it). Single instance;
// main thread.
#include <map>
#include <string>
#include <vector>

#include "Def/RoleTip.pb.h"
#include "core/Singleton.h"

class GMEchoMgr : public Singleton<GMEchoMgr> {
 public:
  struct EchoG {
    std::string sContent;
    std::vector<Def::RoleTip> lstRoles;
  };

  std::vector<std::string> lstEcho;
  std::map<std::string, EchoG> mapEchoG;

  void OnRecvEcho(const std::string& content, const Def::RoleTip& rtip);
  void Clear() {
    lstEcho.clear();
    mapEchoG.clear();
  }
};
