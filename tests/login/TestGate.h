#pragma once
// The gate the login tests choose: gate 1 on loopback.
#include "login/GameServerMgr.h"

inline GameGateInfo TestGate() {
  GameGateInfo g;
  g.id = 1;
  g.name = "g";
  g.ip = "127.0.0.1";
  g.port = 1;
  return g;
}
