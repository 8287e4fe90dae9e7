#include "features/social/GMEchoMgr.h"

#include "core/LogMgr.h"

void GMEchoMgr::OnRecvEcho(const std::string& content, const Def::RoleTip& rtip) {
  auto [it, added] = mapEchoG.try_emplace(content);
  if (added) it->second.sContent = content;
  it->second.lstRoles.push_back(rtip);
  lstEcho.push_back(rtip.name() + ":" + content);
  // No form shows the echoes yet; the log is where the game master reads them.
  LogMgr::Log(LogMgr::LOG_SYSTEM, "gm echo: " + lstEcho.back());
}
