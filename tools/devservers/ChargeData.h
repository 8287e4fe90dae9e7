#pragma once
// The charges and gacha draws of the dev game server (town entry): the charge packages, VIP
// steps and callback address the client's charge tables hold, the premium currency's item
// row, and the answers a game server gives once a payment went through (Msg.Charge.Req: the
// package's value added to the premium currency, pushed as an item change, then the charge
// answer, and the role's charge total raised by the price) and to a draw (Msg.Gacha.Req: a fixed card per kind of draw). Used by the game
// server's loop only.
#include <cstdint>
#include <map>
#include <string>

#include "DevServers.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class ChargeDesk {
 public:
  static constexpr int32_t kPremium = 501002;
  static constexpr int32_t kPackage = 1;         // 6 units for 60 premium
  static constexpr int32_t kPackageValue = 60;
  static constexpr int32_t kGachaCard = 301001;  // what a draw brings
  static constexpr int32_t kChargeRefused = 9101;
  static constexpr int32_t kPackagePrice = 600;
  static constexpr int32_t COUNTER_CHARGE_TOTAL = 2261;

  // Answers a charge report or a gacha draw of the role `roleId`, whose stacks are `bag`;
  // false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, int64_t roleId, std::map<int32_t, int32_t>& bag);

 private:
  int32_t nChargeTotal = 0;
};

}  // namespace devservers
