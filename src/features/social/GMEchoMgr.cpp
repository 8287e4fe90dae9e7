#include "features/social/GMEchoMgr.h"

#include "core/LogMgr.h"

void GMEchoMgr::OnRecvEcho(const std::string& content, const Def::RoleTip& rtip) {
  ++nEchoes;
  auto [it, added] = mapEchoG.try_emplace(content);
  if (added) {
    it->second.sContent = content;
    lstTextOrder.push_back(content);
    if (lstTextOrder.size() > kMaxEchoTexts) {
      mapEchoG.erase(lstTextOrder.front());
      lstTextOrder.pop_front();
    }
  }
  std::vector<Def::RoleTip>& roles = it->second.lstRoles;
  roles.push_back(rtip);
  if (roles.size() > kMaxEchoRoles) roles.erase(roles.begin());
  lstEcho.push_back(rtip.name() + ":" + content);
  if (lstEcho.size() > kMaxEchoLines) lstEcho.erase(lstEcho.begin());
  // No form shows the echoes yet; the log is where the game master reads them.
  LogMgr::Log(LogMgr::LOG_SYSTEM, "gm echo: " + lstEcho.back());
}
