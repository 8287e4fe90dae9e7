/*
 * Grants the guild dungeon's fight request by echoing its arg_a with code 0; it keeps no state, so
 * repeated requests get the same answer.
 */
#include "GuildHallData.h"

#include <tuple>

#include "Msg/SetEvent.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

bool GuildHallState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (f.name != "Msg.SetEvent.Req") return false;
  Msg::SetEvent::Req req;
  if (!req.ParseFromString(f.body) || req.evt() != kEventFight) return false;
  Msg::SetEvent::Res res;
  res.set_code(0);
  res.set_evt(kEventFight);
  res.set_arg_a(req.arg_a());
  gs.Send("Msg.SetEvent.Res", res);
  return true;
}

}  // namespace devservers
