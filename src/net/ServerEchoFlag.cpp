#include "net/ServerEchoFlag.h"

#include "Msg/Echo.pb.h"
#include "core/GameSystem.h"
#include "net/NetworkManager.h"

void ServerEchoFlag::SendHeartBeat() {
  auto& net = GameSystem::Instance().mNetworkManager;
  if (!net) return;
  Msg::Echo::Req req;
  req.set_code(HEART_BEAT);
  net->SendPack("Msg.Echo.Req", req);
}
