#pragma once
// The dev world's sweep (with bPVELevel): the sweep ticket's item row, the one ticket every
// role starts with, and the answer to "Msg.AutoLevel.Req": a clear of a level the role has
// won in this session, paid with a ticket (or premium currency) from the bag, is answered with
// the level result that a fought win brings (its gold, the spent ticket's new stack); anything
// else is refused with a code.
#include <cstdint>
#include <map>
#include <string>

#include "DevServers.h"
#include "Def/Role.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

inline constexpr int32_t kSweepTicket = 201002;
inline constexpr int32_t kPremium = 501002;
inline constexpr int32_t kSweepRefused = 10990001;  // no such passed level, or nothing to pay with

struct SweepState {
  int64_t roleId = 0;
  int64_t ticketId = 0;         // the record of the role's tickets
  std::map<int32_t, int32_t> passed;  // levels won in this session, with their stars
};

// One sweep ticket in the role's record, and the state's role.
void AddSweepTicket(Def::Role& role, SweepState& st, std::map<int32_t, int32_t>& bag);
// Answers a "Msg.AutoLevel.Req"; false for any other frame.
bool HandleSweepFrame(testnet::TestGameServer& gs, SweepState& st, std::map<int32_t, int32_t>& bag,
                      const testnet::ClientFrame& f);

}  // namespace devservers
