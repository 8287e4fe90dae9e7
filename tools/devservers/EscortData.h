#pragma once
// The dev world's escort (with bTownEntry): four carts in the escort mall (mall 111, rows 31-34,
// diamonds), each loading ore and silk and starting the escort quest when used; the robbery
// shares by level difference; three escorts and two robberies a day, three price steps of each
// inspiration. Once in the town the role hears a rival's cart (its escort record) and its diary
// (one robbery suffered from the rival, one committed). Answers: a cart purchase (the cart item,
// the random row one of the first two carts), a cart use (the escort quest accepted, one escort
// counted), a discard, a robbery and a strike back (answered, the robbery counted) and an
// inspiration purchase (its counter set). Record ids roleId * 1000 + 980 .. 999.
#include <cstdint>
#include <map>
#include <string>

#include "DevServers.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class EscortState {
 public:
  static constexpr int32_t kCarts[] = {981001, 981002, 981003, 981004};
  static constexpr int32_t kOre = 981101, kSilk = 981102;
  static constexpr int32_t kEscortQuest = 98101;
  static constexpr int64_t kRivalId = 98001;

  // The rival's cart and the diary of the role standing in the town.
  void Push(testnet::TestGameServer& gs, int64_t roleId, int32_t roleLevel);
  // Answers a frame about the escort; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);

 private:
  bool _AnswerBuy(testnet::TestGameServer& gs, const std::string& body);
  bool _AnswerOper(testnet::TestGameServer& gs, const std::string& body);
  bool _AnswerEvent(testnet::TestGameServer& gs, const std::string& body);
  bool _AnswerCounter(testnet::TestGameServer& gs, const std::string& body);
  void _Counter(testnet::TestGameServer& gs, int32_t type, int32_t num);
  int64_t nRole = 0;
  int32_t nNextId = 980;
  int32_t nEscorts = 0, nRobberies = 0;
  int32_t arInspired[3] = {0, 0, 0};
  std::map<int64_t, int32_t> mapCarts;  // the cart items handed out: record id → item
};

}  // namespace devservers
