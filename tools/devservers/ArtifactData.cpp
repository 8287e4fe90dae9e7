/*
 * Holds the role's artifact items and applies the artifact operations to them. Push must run
 * first: it sets the role, fills the item map and sends it, and until then Answer turns every
 * frame away. Answer finds the target by id, checks the operation's conditions, changes the items
 * in place and returns the changed ones in a single response. A refusal is also an answer,
 * carrying a code and no items.
 */
#include "ArtifactData.h"

#include "DevItems.h"

#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kArtUpgrade = 203003, kArtPromote = 203002, kArtEmbed = 203004, kArtActive = 203005,
                  kArtArm = 200301;
constexpr int32_t kArtRefused = 10500002;  // the item block's "not enough" code
constexpr int32_t kMirrorTop = 2, kMirrorTopStar = 2;

// The rune the mirror's level asks in a slot (1 to 6); 0 for none.
int32_t RuneFor(int32_t lvl, int32_t slot) {
  // Slot 1 alone takes a rune here: embers at level 1, tide at level 2.
  if (slot != 1) return 0;
  return lvl == 1 ? ArtifactState::kEmberRune : lvl == 2 ? ArtifactState::kTideRune : 0;
}
}  // namespace

Def::Item& ArtifactState::_Add(int32_t idx, int32_t stack) {
  return devitems::Add(mapItems, nNextId, nRole, idx, stack);
}

Def::Item* ArtifactState::_Find(int64_t id) {
  return devitems::Find(mapItems, id);
}

Def::Item* ArtifactState::_FindIdx(int32_t idx, bool inBag) {
  // Used-up items stay in the map with stack 0, so they must be passed over. Field 0 means the
  // item lies in the bag and is not worn or set.
  for (auto& [id, it] : mapItems)
    if (it.idx() == idx && it.stack() > 0 && (!inBag || it.field() == 0)) return &it;
  return nullptr;
}

void ArtifactState::Push(testnet::TestGameServer& gs, int64_t roleId) {
  nRole = roleId;
  // Role 7's items are numbered from 7300.
  nNextId = roleId * 1000 + 300;  // ids apart from the other road items
  _Add(kMirror, 1).set_lvl(1);
  _Add(kShard, 1);
  _Add(kEmberRune, 1);
  _Add(kMirrorSkill, 1).set_lvl(1);
  Msg::GetItems::Res bag;
  for (const auto& [id, it] : mapItems) *bag.add_item() = it;
  gs.Send("Msg.GetItems.Res", bag);
}

bool ArtifactState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (nRole == 0 || f.name != "Msg.OperItems.Req") return false;
  Msg::OperItems::Req req;
  if (!req.ParseFromString(f.body)) return false;
  Def::Item* target = _Find(req.id());
  // An id this state doesn't hold may belong to another handler, so it is passed on and not
  // refused.
  if (!target) return false;
  Msg::OperItems::Res res;
  res.set_oper(req.oper());
  auto refuse = [&] { res.set_code(kArtRefused); };
  const bool mirror = target->idx() == kMirror;
  const bool worn = mirror && target->field() == kMirrorField;
  switch (req.oper()) {
    case kArtActive:
      if (!mirror || worn) {
        refuse();
        break;
      }
      target->set_field(kMirrorField);
      *res.add_item() = *target;
      break;
    case kArtPromote: {
      Def::Item* shard = _FindIdx(kShard, true);
      const int32_t have = shard ? shard->stack() : 0;
      // With times 1 the shard count is not checked; the mirror must still be worn and below two
      // stars.
      if (!worn || target->star() >= kMirrorTopStar || (req.times() != 1 && have < kShardsAStar)) {
        refuse();
        break;
      }
      if (shard) {  // a paid promote buys what is missing and uses the rest
        // With 5 shards 2 remain; a paid promote with 1 shard ends at 0, not -2.
        shard->set_stack(std::max(0, have - kShardsAStar));
        *res.add_item() = *shard;
      }
      target->set_star(target->star() + 1);
      *res.add_item() = *target;
      break;
    }
    case kArtEmbed: {
      const int32_t slot = req.field();
      const int32_t want = RuneFor(target->lvl(), slot);
      Def::Item* rune = want ? _FindIdx(want, true) : nullptr;
      bool filled = false;
      // Slot k is field 2010 + k. An upgrade leaves its spent rune in that field with stack 0,
      // which doesn't count as filling the slot.
      for (const auto& [id, it] : mapItems) filled = filled || (it.field() == kMirrorField + slot && it.stack() > 0);
      if (!worn || !rune || filled) {
        refuse();
        break;
      }
      // A stack of 2 is split: one rune stays in the bag and a new item with its own id goes into
      // the slot, so the client gets both. A single rune moves as it is.
      if (rune->stack() > 1) {
        rune->set_stack(rune->stack() - 1);
        *res.add_item() = *rune;
        rune = &_Add(want, 1);
      }
      rune->set_field(kMirrorField + slot);
      *res.add_item() = *rune;
      break;
    }
    case kArtUpgrade: {
      Def::Item* set = nullptr;
      for (auto& [id, it] : mapItems)
        if (it.field() == kMirrorField + 1 && it.stack() > 0) set = &it;
      // Going from level 1 to 2 needs a rune in field 2011, which is used up; level 2 is the top.
      if (!worn || target->lvl() >= kMirrorTop || !set) {
        refuse();
        break;
      }
      set->set_stack(0);
      *res.add_item() = *set;
      target->set_lvl(target->lvl() + 1);
      *res.add_item() = *target;
      break;
    }
    case kArtArm:
      if (target->idx() != kMirrorSkill || req.field() < 7401 || req.field() > 7403) return false;
      target->set_field(req.field());
      *res.add_item() = *target;
      break;
    default:
      return false;
  }
  gs.Send("Msg.OperItems.Res", res);
  return true;
}

}  // namespace devservers
