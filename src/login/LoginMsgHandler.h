#pragma once
// The game-server answers of the login road, bound on the link's dispatcher: login, server
// list, server entry, candidates, role creation, deletion and choice, and the configuration
// delivery, for a process without the client (tools, tests of the login area alone); with
// a client its response router takes them and Register does nothing. Main thread only.
#include <optional>

#include "Def/Role.pb.h"

class NetworkManager;

class LoginMsgHandler {
 public:
  static void Register(NetworkManager& net);
  // The main role made by the role choice, while the player model is not at hand here.
  static inline std::optional<Def::Role> mMainRole;
};
