#include "MateData.h"

#include "Def/Buddy.pb.h"
#include "Def/Common.pb.h"
#include "LevelData.h"
#include "Msg/GetBuddies.pb.h"
#include "Msg/GetRoles.pb.h"
#include "Msg/OperBuddy.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "ScriptedAccount.h"

namespace devservers {

namespace {
constexpr int32_t kMateEventAdd = 103901;
constexpr int32_t kMateFriendStatus = 1, kMateAsking = 2;
constexpr int32_t kMateAccept = 100403;
constexpr int32_t kFriendsUnlock = 20004;  // the friends feature's unlock counter
constexpr int32_t kMateCls = 102;
}  // namespace

namespace {
Def::Buddy MateRelation(int64_t roleId, int32_t status) {
  Def::Buddy b;
  b.set_id(MateFriend::kRelation);
  b.set_role_a(MateFriend::kMate);
  b.set_role_b(roleId);
  b.set_status(status);
  b.set_stamp(1700000000);
  Def::RoleTip* card = b.mutable_buddy();
  card->set_id(MateFriend::kMate);
  card->set_name(MateFriend::kMateName);
  card->set_cls(kMateCls);
  card->set_lvl(MateFriend::kMateLevel);
  card->set_combat(1400);
  return b;
}
}  // namespace

void MateFriend::Push(testnet::TestGameServer& gs, int64_t roleId) {
  nRole = roleId;
  Msg::GetBuddies::Res res;  // not the whole list: the road's friend request stays first
  *res.add_buddy() = MateRelation(roleId, kMateAsking);
  gs.Send("Msg.GetBuddies.Res", res);
}

bool MateFriend::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (nRole == 0) return false;
  if (f.name == "Msg.OperBuddy.Req") {
    Msg::OperBuddy::Req req;
    if (!req.ParseFromString(f.body) || req.id() != kMate) return false;
    Msg::OperBuddy::Res res;
    res.set_oper(req.oper());
    if (req.oper() != kMateAccept) {
      res.set_code(10202008);  // the request is gone
      gs.Send("Msg.OperBuddy.Res", res);
      return true;
    }
    *res.mutable_buddy() = MateRelation(nRole, kMateFriendStatus);
    gs.Send("Msg.OperBuddy.Res", res);
    // The road's role is below the friends feature's level: this world opens it with the friend,
    // so that the elite stage offers the mate invitation.
    Msg::SetCounter::Res open;
    open.mutable_counter()->set_role(nRole);
    open.mutable_counter()->set_type(kFriendsUnlock);
    open.mutable_counter()->set_num(1);
    gs.Send("Msg.SetCounter.Res", open);
    return true;
  }
  if (f.name != "Msg.SetEvent.Req") return false;
  Msg::SetEvent::Req req;
  if (!req.ParseFromString(f.body) || req.evt() != kMateEventAdd) return false;
  Msg::SetEvent::Res done;
  done.set_evt(req.evt());
  if (req.role() != kMate) {
    done.set_code(1);
    gs.Send("Msg.SetEvent.Res", done);
    return true;
  }
  gs.Send("Msg.SetEvent.Res", done);
  // The friend's full record, which the invitation waits for.
  Msg::GetRoles::Res roles;
  Def::Role* r = roles.add_role();
  r->set_id(kMate);
  r->set_name(kMateName);
  r->set_cls(kMateCls);
  r->set_lvl(kMateLevel);
  r->mutable_attr()->set_hp(1000);
  r->mutable_attr()->set_atk(120);
  r->mutable_attr()->set_def(20);
  gs.Send("Msg.GetRoles.Res", roles);
  return true;
}

}  // namespace devservers
