#pragma once
// The wing and costume rows of the road (with bItemRoad): three wings of the sample wing's
// model, with level rows and a strengthen step in feathers, and two costumes of each hero
// class (a VIP one and a plain one); the copies the role holds once in the town (one wing
// twice, one three times at different levels, the plain costume in the bag); and the answers
// a game server gives to a fuse (oper 200212: the spares go), a wing's wear (oper 200313: it
// goes to field 81 and the shown-wing counters follow), the shown-wing counter's write, a
// costume's wear (oper 200311: the worn-costume counter follows) and a wing strengthen.
#include <cstdint>
#include <map>
#include <string>

#include "DevServers.h"
#include "Def/Item.pb.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class WingState {
 public:
  static constexpr int32_t kGale = 810101, kEmber = 810102, kFrost = 810103, kFeather = 202007;
  static constexpr int32_t kWingAttr = 7701, kWingUp = 7702, kWingTop = 6;
  static constexpr int32_t kVipDress = 410111, kPlainDress = 410121;  // + 1 for the second class
  static constexpr int32_t kDressAttr = 7711;
  static constexpr int32_t kCounterDress = 10000101, kCounterWing = 10000103, kCounterWingLvl = 10000104;

  // The wing copies, the feathers and the plain costume of each class.
  void Push(testnet::TestGameServer& gs, int64_t roleId);
  // Answers a frame about these items or counters; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);

 private:
  Def::Item& _Add(int32_t idx, int32_t lvl, int32_t stack);
  Def::Item* _Find(int64_t id);
  void _Counters(testnet::TestGameServer& gs, std::initializer_list<std::pair<int32_t, int32_t>> values);
  bool _AnswerOper(testnet::TestGameServer& gs, const std::string& body);
  bool _AnswerCounter(testnet::TestGameServer& gs, const std::string& body);
  std::map<int64_t, Def::Item> mapItems;
  int64_t nRole = 0, nNextId = 0;
};

}  // namespace devservers
