/*
 * Counts unanswered echoes per code, so that a code's flag drops only with the answer to its
 * latest request.
 */
#include "net/ServerEchoFlag.h"

#include "Msg/Echo.pb.h"
#include "net/NetworkManager.h"

bool ServerEchoFlag::GetFlag(int32_t f, bool bDefault) const {
  auto it = mapFlag.find(f);
  return it == mapFlag.end() ? bDefault : it->second;
}

void ServerEchoFlag::SetFlag(int32_t f, bool bflag) {
  mapFlag[f] = bflag;
  if (f == HEART_BEAT) fHeartBeatEllaps = 0;
}

void ServerEchoFlag::RequestEcho(int32_t f) {
  ++mapDue[f];
  SetFlag(f, true);
  _SendEcho(f);
}

void ServerEchoFlag::EchoAnswered(int32_t f) {
  // With two echoes due, the first answer lowers the count to 1 and leaves the flag set; the
  // second reaches 0 and clears it. A code with no count also goes on to be cleared.
  if (auto it = mapDue.find(f); it != mapDue.end() && --it->second > 0) return;
  mapDue.erase(f);
  SetFlag(f, false);
}

void ServerEchoFlag::SendHeartBeat() { _SendEcho(HEART_BEAT); }

void ServerEchoFlag::_SendEcho(int32_t code) {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::Echo::Req req;
  req.set_code(code);
  net->SendPack("Msg.Echo.Req", req);
}
