/*
 * Runs a game master's command text in the sandbox and sends replies back as chat. ProcGameMaster
 * records the sender, checks the switches, then runs the chunk, which may call Echo while it runs.
 */
#include "script/GameMasterProc.h"

#include "Def/Common.pb.h"
#include "Msg/Chat.pb.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "net/NetworkManager.h"
#include "platform/lua/LuaSandbox.h"
#include "script/ScriptMgr.h"

#ifndef CLIENT_GM_TOOLS
// Without the build option the macro is 0, and GMScriptEnabled is false whatever the settings say.
#define CLIENT_GM_TOOLS 0
#endif

namespace {
constexpr lua::SandboxEnv kGMEnv{"gm"};
}

bool GameMasterProc::GMToolsBuilt() { return CLIENT_GM_TOOLS != 0; }

bool GameMasterProc::GMScriptEnabled() {
  return GMToolsBuilt() && ClientSettings::mFlags.GetS("EnableGMScript") == "1";
}

void GameMasterProc::ProcGameMaster(const Msg::GameMaster::Res& gmres) {
  // Recorded before the early returns and before the chunk runs, so Echo addresses this sender
  // even when the command is empty or not run.
  idsender = gmres.role();
  if (gmres.cmd().empty() || !GMScriptEnabled()) return;
  lua::LuaState* ls = ScriptMgr::Instance().env();
  if (!ls) return;
  LogMgr::Log(LogMgr::LOG_FUNCTION, "Run GMS:" + gmres.cmd());
  const lua::CallResult r = lua::LuaSandbox::Run(*ls, kGMEnv, gmres.cmd());
  if (!r.ok) LogMgr::LogError(LogMgr::LOG_LUA, r.error + "\n===>" + gmres.cmd());
}

void GameMasterProc::Echo(const std::string& s) {
  if (idsender == 0) return;
  Msg::Chat::Req req;
  req.set_channel(Def::CHAT_CHANNEL_ECHO);
  req.set_dst_role_id(idsender);
  req.set_content(s);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.Chat.Req", req);
}
