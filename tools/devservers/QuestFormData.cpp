#include "QuestFormData.h"

#include "Def/Common.pb.h"
#include "LevelData.h"

namespace devservers {

namespace {
constexpr int32_t kSecretRoomCounter = 14510;
// Bounty quests: one accepted, one not yet; the activity box wants 50 points.
constexpr int32_t kBountyA = 1201, kBountyB = 1202, kBountyBox = 1290;
}  // namespace

void AddQuestFormKit(Def::Role& role) {
  int64_t n = 0;
  for (auto [idx, status] : {std::pair{kBountyA, 2}, {kBountyB, 1}, {kBountyBox, 2}}) {
    Def::Quest* q = role.add_quest();
    q->set_id(role.id() * 1000 + 900 + ++n);
    q->set_idx(idx);
    q->set_type(12);
    q->set_role(role.id());
    q->set_status(status);
  }
  Def::Counter* room = role.add_counter();
  room->set_role(role.id());
  room->set_type(kSecretRoomCounter);
  room->set_num(1);
}

}  // namespace devservers
