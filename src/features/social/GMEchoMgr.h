#pragma once
// The game-master echo store: what GM scripts on other clients sent back on the echo channel,
// grouped by text with the roles that returned it, and one "name:text" line per echo. Other
// clients' traffic fills it, so it is bounded: the newest kMaxEchoLines lines, the newest
// kMaxEchoTexts texts and the newest kMaxEchoRoles roles of each text stay. It lives for the
// process (a return to login keeps it). Single instance; main thread.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Def/RoleTip.pb.h"
#include "core/Singleton.h"

class GMEchoMgr : public Singleton<GMEchoMgr> {
 public:
  static constexpr size_t kMaxEchoLines = 100;
  static constexpr size_t kMaxEchoTexts = 50;
  static constexpr size_t kMaxEchoRoles = 50;

  struct EchoG {
    std::string sContent;
    std::vector<Def::RoleTip> lstRoles;
  };

  std::vector<std::string> lstEcho;
  std::map<std::string, EchoG> mapEchoG;
  // Every echo heard, the dropped ones included.
  uint64_t nEchoes = 0;

  void OnRecvEcho(const std::string& content, const Def::RoleTip& rtip);
  void Clear() {
    nEchoes = 0;
    lstEcho.clear();
    mapEchoG.clear();
    lstTextOrder.clear();
  }

 private:
  std::deque<std::string> lstTextOrder;  // the texts of mapEchoG, oldest first
};
