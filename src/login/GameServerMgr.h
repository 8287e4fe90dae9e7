#pragma once
// The chosen gate and the server list behind it. Stand-in until the gate list lands: the
// fields the client core and the login view read and write. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Def/App.pb.h"
#include "core/Singleton.h"

struct GameGateInfo {
  int32_t id = 0;
  std::string ip;
  int32_t port = 0;
};

class GameServerMgr : public Singleton<GameServerMgr> {
 public:
  // The first server of the list with that idx, or none.
  const Def::App* GetServerByID(int32_t idx) const {
    for (const Def::App& a : lstServers)
      if (a.idx() == idx) return &a;
    return nullptr;
  }

  std::optional<GameGateInfo> mCurGate;
  std::vector<Def::App> lstServers;
};
