#include "script/GameMasterProc.h"

#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "script/ScriptMgr.h"

bool GameMasterProc::GMScriptEnabled() {
  return ClientSettings::mFlags.GetS("EnableGMScript") == "1";
}

void GameMasterProc::ProcGameMaster(const Msg::GameMaster::Res& gmres) {
  idsender = gmres.role();
  if (gmres.cmd().empty() || !GMScriptEnabled()) return;
  LogMgr::Log(LogMgr::LOG_FUNCTION, "Run GMS:" + gmres.cmd());
  ScriptMgr::Instance().ScriptDoString(gmres.cmd());
}
