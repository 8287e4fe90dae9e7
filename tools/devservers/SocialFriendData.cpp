/*
 * Plays the scripted account's side of one friend relation and one mail, each kept as a single
 * status number. Push sets both numbers back to their starting values and sends the matching rows.
 * Answer then moves them on with each request and replies with the result. Push has to come first,
 * because it stores the role id from which the relation and the attachment's record are built.
 */
#include "SocialFriendData.h"

#include "Def/Buddy.pb.h"
#include "Msg/GetBuddies.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/OperBuddy.pb.h"
#include "Msg/OperMail.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kBuddyAdd = 100401, kBuddyDel = 100402, kBuddyAccept = 100403;
constexpr int32_t kMailDel = 103003, kMailRead = 103004, kMailExtract = 103005;
// These are bits that add up in nMailStatus: a mail read and extracted holds 1 | 2 = 3, and
// deleting it then gives 7.
constexpr int32_t kStatusRead = 1, kStatusExtracted = 2, kStatusDeleted = 4;
constexpr int32_t kBuddyNotFound = 10202008;  // the request is gone
constexpr int32_t kMailNotFound = 10300001;
constexpr int32_t kPickMailOper = 200602;  // the item answer of a mail's attachment
constexpr int32_t kMailTakenAlready = 10300503;

// Built afresh for each reply, so only the status differs between two answers. The scripted
// account is side A and the role side B, and the card shows side A.
Def::Buddy Relation(int64_t role, int32_t status) {
  Def::Buddy b;
  b.set_id(SocialFriends::kRelation);
  b.set_role_a(SocialFriends::kPenPal);
  b.set_role_b(role);
  b.set_status(status);
  b.set_stamp(1700000000);
  Def::RoleTip* card = b.mutable_buddy();
  card->set_id(SocialFriends::kPenPal);
  card->set_name(SocialFriends::kPenPalName);
  card->set_cls(102);
  card->set_lvl(kScriptedLevel);
  card->set_combat(860);
  return b;
}
}  // namespace

void SocialFriends::Push(testnet::TestGameServer& gs, int64_t roleId) {
  nRole = roleId;
  // Status 2 is the request still waiting; accepting it gives 1, and 0 means that no relation is
  // left.
  nBuddyStatus = 2;
  nMailStatus = 0;
  Msg::GetBuddies::Res buddies;
  buddies.set_all(true);
  *buddies.add_buddy() = Relation(nRole, nBuddyStatus);
  gs.Send("Msg.GetBuddies.Res", buddies);
  Msg::GetMails::Res mails;
  Def::Mail* m = mails.add_mail();
  m->set_id(kMail);
  m->set_type(kMailUser);
  m->set_from_id(kPenPal);
  m->set_from_name(kPenPalName);
  m->set_to_id(nRole);
  m->set_title("Welcome back");
  m->set_data("Two honey cakes for the road.");
  m->set_stamp(1700000000);
  m->set_item_idx_a(kCake);
  m->set_item_stack_a(kCakes);
  gs.Send("Msg.GetMails.Res", mails);
}

bool SocialFriends::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  // Before Push there is no role to build a relation for, so the request is reported as not
  // handled.
  if (f.name == "Msg.GetBuddies.Req" && nRole != 0) {
    // The friends form's refresh: the relation as it stands now.
    Msg::GetBuddies::Res res;
    // After a delete the list still goes out, but empty.
    if (nBuddyStatus != 0) *res.add_buddy() = Relation(nRole, nBuddyStatus);
    gs.Send("Msg.GetBuddies.Res", res);
    return true;
  }
  if (f.name == "Msg.OperBuddy.Req") {
    Msg::OperBuddy::Req req;
    req.ParseFromString(f.body);
    Msg::OperBuddy::Res res;
    res.set_oper(req.oper());
    // The request names the other account, not the relation's own id. Once the relation is
    // deleted, every operation on it ends here until the next Push.
    if (req.id() != kPenPal || nBuddyStatus == 0) {
      res.set_code(kBuddyNotFound);
    } else if (req.oper() == kBuddyAccept || req.oper() == kBuddyAdd) {
      // An add settles the waiting request just as an accept does, and repeating either leaves the
      // status at 1.
      nBuddyStatus = 1;
      *res.mutable_buddy() = Relation(nRole, nBuddyStatus);
    } else if (req.oper() == kBuddyDel) {
      *res.mutable_buddy() = Relation(nRole, nBuddyStatus);
      res.mutable_buddy()->set_deleted(true);
      // Cleared only after the reply's row was built, so that row still carries the old status
      // beside its deleted mark.
      nBuddyStatus = 0;
    } else {
      res.set_code(kBuddyNotFound);
    }
    gs.Send("Msg.OperBuddy.Res", res);
    return true;
  }
  if (f.name == "Msg.OperMail.Req") {
    Msg::OperMail::Req req;
    req.ParseFromString(f.body);
    Msg::OperMail::Res res;
    res.set_oper(req.oper());
    res.set_id(req.id());
    // A deleted mail refuses reading and taking as well, even when its attachment was never taken.
    if (req.id() != kMail || (nMailStatus & kStatusDeleted) != 0) {
      res.set_code(kMailNotFound);
    } else if (req.oper() == kMailRead) {
      nMailStatus |= kStatusRead;
    } else if (req.oper() == kMailExtract) {
      // The extracted bit lets the attachment out once; a second try gets the code and no item.
      if ((nMailStatus & kStatusExtracted) != 0) {
        res.set_code(kMailTakenAlready);
      } else {
        // The attachment reaches the bag before the mail says it was taken.
        nMailStatus |= kStatusExtracted | kStatusRead;
        Msg::GetItems::Res items;
        items.set_oper(kPickMailOper);
        Def::Item* it = items.add_item();
        // For role 7 this is record 7900.
        it->set_id(nRole * 1000 + 900);
        it->set_idx(kCake);
        it->set_role(nRole);
        it->set_stack(kCakes);
        gs.Send("Msg.GetItems.Res", items);
      }
    } else if (req.oper() == kMailDel) {
      nMailStatus |= kStatusDeleted;
    } else {
      res.set_code(kMailNotFound);
    }
    res.set_status(nMailStatus);
    gs.Send("Msg.OperMail.Res", res);
    return true;
  }
  return false;
}

}  // namespace devservers
