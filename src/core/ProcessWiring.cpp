/*
 * Joins lower-layer services to the game objects above them through callbacks that look up their
 * targets when called, so a client or network manager that is created or replaced later is picked
 * up without wiring again.
 */
#include "core/ProcessWiring.h"

#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "core/Client.h"
#include "core/GameSystem.h"
#include "net/LogEventSender.h"
#include "net/MsgHandler.h"
#include "script/LuaNotifier.h"
#include "script/ScriptMgr.h"

void WireProcessServices() {
  LogEventSender::Install([]() -> NetworkManager* { return GameSystem::Instance().mNetworkManager.get(); },
                          []() -> int64_t {
                            Client* client = GameSystem::Instance().mClient.get();
                            // Any link of the chain may be null; 0 then stands for no main role.
                            if (!client || !client->mPlayerManager || !client->mPlayerManager->m_MainRole) return 0;
                            return client->mPlayerManager->m_MainRole->i64ID();
                          });
  // A Lua handler only learns that a message of its name arrived: it gets an empty table.
  MsgHandler::SetScriptCall([](const std::string& sLuaFunc, const Msg::AnyMsg::Res&) {
    ScriptMgr& sm = ScriptMgr::Instance();
    // Without a script environment the message is dropped before a table is made.
    if (!sm.env()) return;
    sm.ScriptStaticCall(sLuaFunc, {lua::LuaValue(sm.ScriptNewTable())});
  });
  ScriptMgr::Instance().fnTouchNotifierRelay = [] { ScriptInterface::LuaNotifier::Instance(); };
}
