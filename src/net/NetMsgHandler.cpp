/*
 * Parses each response during its dispatch, so a malformed body throws out of the handler before
 * any state changes.
 */
#include "net/NetMsgHandler.h"

#include "net/NetworkManager.h"
#include "net/Pack.h"
#include "net/ServerEchoFlag.h"

void NetMsgHandler::Register(NetworkManager& net) {
  net.m_handler.RegisterHandler("Msg.GetToken.Res", [&net](const Pack& p) {
    _GetToken(net, p.ParseContent<Msg::GetToken::Res>());
  });
  net.m_handler.RegisterHandler("Msg.Echo.Res", [](const Pack& p) { _Echo(p.ParseContent<Msg::Echo::Res>()); });
}

void NetMsgHandler::_GetToken(NetworkManager& net, const Msg::GetToken::Res& res) {
  // InitCipher keeps ciphers that already exist, so a second token changes nothing until
  // ResetCipher.
  if (res.token() > 0) net.InitCipher(uint32_t(res.token()));
}

void NetMsgHandler::_Echo(const Msg::Echo::Res& res) { ServerEchoFlag::Instance().EchoAnswered(res.code()); }
