#pragma once
// The game-server responses that act on the link itself: the cipher token
// ("Msg.GetToken.Res", a token above 0 keys both ciphers) and the echo answers
// ("Msg.Echo.Res", whose code clears that echo's flag; 100 also resets the heartbeat age).
// The link registers them on its own dispatcher when it is made; a later registration for
// the same name replaces them. Main thread only, inside the link's poll.
#include "Msg/Echo.pb.h"
#include "Msg/GetToken.pb.h"

class NetworkManager;

class NetMsgHandler {
 public:
  static void Register(NetworkManager& net);
  static void _GetToken(NetworkManager& net, const Msg::GetToken::Res& res);
  static void _Echo(const Msg::Echo::Res& res);
};
