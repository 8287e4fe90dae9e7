#pragma once
// Which lobby functions are unlocked, owned by the client. Stand-in until the lobby lands.
class LobbyFunctionOpenMgr {
 public:
  void Reset() {}
};
