#pragma once
// The dev world's shop (with bTownEntry): the mall rows of shop 101 and their goods, the
// money items as numeric items, the gold and energy purchase limits and prices, the role's
// starting premium currency and energy, and the answers to a mall purchase ("Msg.GetItems.Req"
// with oper 103102: paid from the bag's premium currency, the goods and the new premium stack
// pushed) and to a gold or energy purchase ("Msg.SetCounter.Req" 15002 / 15001: the next
// count only, paid and credited in the bag). Anything else is refused with a code.
#include <cstdint>
#include <map>
#include <string>

#include "DevServers.h"
#include "Def/Role.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

inline constexpr int32_t kShopMall = 101;
inline constexpr int32_t kShopRefused = 10310201;  // no such row, or too little to pay with

struct ShopState {
  int64_t roleId = 0;
  std::map<int32_t, int32_t> counters;  // the purchase counters by type
};

// The role's premium currency and energy, in its record and the bag.
void AddShopMoney(Def::Role& role, ShopState& st, std::map<int32_t, int32_t>& bag);
// Answers a mall purchase or a money purchase; false for any other frame.
bool HandleShopFrame(testnet::TestGameServer& gs, ShopState& st, std::map<int32_t, int32_t>& bag,
                     const testnet::ClientFrame& f);

}  // namespace devservers
