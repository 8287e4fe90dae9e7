/*
 * Builds rank lists and role records from the request, the place number and the caller's roles,
 * keeping nothing between calls. Both answers use the same place formulas, so a listed player has
 * the same name, class and level in either. Ids run upward from the scripted account's, which lets
 * a record request turn an id back into a place.
 */
#include "SocialRankData.h"

#include "ScriptedAccount.h"

#include <string>

#include "Msg/GetRanks.pb.h"
#include "Msg/GetRoles.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kRankSelf = 8192;
// Keeps the low twelve bits, 0 to 4095, as the list's kind; kRankSelf is a single bit above them,
// so it can't mix with the kind.
constexpr int32_t kRankMask = 4095;

// The current, last and top rank are all the same place, so an entry shows no movement.
Def::Rank Entry(int64_t rid, int32_t type, int32_t place, int32_t val) {
  Def::Rank r;
  r.set_id(rid);
  r.set_rid(rid);
  r.set_type(type);
  r.set_cur_rank(place);
  r.set_lst_rank(place);
  r.set_top_rank(place);
  r.set_cur_val(val);
  return r;
}

// Places 1 to 4 but the role's: the scripted account and the other townsperson first, by
// their ids in the town, then one more.
const char* const kNames[] = {kScriptedName, "Tobin", nullptr, "Aster"};
// Place 1 is kScriptedId itself and place 4 is kScriptedId + 3; the id for place 3 is left out, as
// the role stands there.
int64_t IdOfPlace(int32_t place) { return kScriptedId + place - 1; }
// Classes alternate: places 1 and 3 get kScriptedClass, places 2 and 4 the next number.
int32_t ClassOfPlace(int32_t place) { return kScriptedClass + (place - 1) % 2; }
int32_t LevelOfPlace(int32_t place) { return kScriptedLevel + place - 1; }

Def::RoleTip Card(int64_t id, const std::string& name, int32_t cls, int32_t lvl) {
  Def::RoleTip t;
  t.set_id(id);
  t.set_name(name);
  t.set_cls(cls);
  t.set_lvl(lvl);
  return t;
}
}  // namespace

bool SocialRank::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, int64_t roleId,
                        const std::vector<Def::Role>& roles) {
  if (f.name == "Msg.GetRoles.Req") {
    Msg::GetRoles::Req req;
    req.ParseFromString(f.body);
    Msg::GetRoles::Res res;
    res.set_oper(req.oper());
    for (int64_t rid : req.rid()) {
      // Undoes IdOfPlace. The result stays in 64 bits until its range is checked, since narrowing
      // a distant id first could land it between 1 and 4.
      const int64_t at = rid - kScriptedId + 1;
      // Unknown ids and the role's own place, whose name is null, are skipped, so the reply can
      // hold fewer records than were asked for.
      if (at < 1 || at > 4 || !kNames[at - 1]) continue;
      const int32_t place = static_cast<int32_t>(at);
      Def::Role* r = res.add_role();
      r->set_id(rid);
      r->set_name(kNames[place - 1]);
      r->set_cls(ClassOfPlace(place));
      r->set_lvl(LevelOfPlace(place));
      r->set_combat(9000 - 1000 * place);
    }
    gs.Send("Msg.GetRoles.Res", res);
    return true;
  }
  if (f.name != "Msg.GetRanks.Req") return false;
  Msg::GetRanks::Req req;
  req.ParseFromString(f.body);
  // Stands in when the role is not in the caller's list; a match below replaces it.
  Def::RoleTip me = Card(roleId, "role " + std::to_string(roleId), 101, 1);
  for (const Def::Role& r : roles)
    if (r.id() == roleId) me = Card(r.id(), r.name(), r.cls(), r.lvl());

  Msg::GetRanks::Res res;
  res.set_type(req.type());
  if (req.type() & kRankSelf) {
    // The values come out as 4500 for kind 2, 4750 for kind 1 and 3000 for kind 8.
    for (int32_t kind : {2, 1, 8}) {
      Def::Rank* own = res.add_rank();
      *own = Entry(roleId, kind, kOwnPlace, 5000 - 1000 * kind / 4);
      *own->mutable_role() = me;
    }
  } else {
    const int32_t kind = req.type() & kRankMask;
    for (int32_t place = 1; place <= 5; ++place) {
      // Falls with the place: 9000 at place 1, 7000 for the role at place 3, 5000 at place 5.
      const int32_t val = 10000 - 1000 * place;
      if (place == kOwnPlace) {
        Def::Rank* own = res.add_rank();
        *own = Entry(roleId, kind, place, val);
        *own->mutable_role() = me;
      } else if (place == 5) {
        *res.add_rank() = Entry(kRobotId, kind, place, val);  // a robot's card is the client's to make
      } else {
        Def::Rank* r = res.add_rank();
        *r = Entry(IdOfPlace(place), kind, place, val);
        *r->mutable_role() = Card(IdOfPlace(place), kNames[place - 1], ClassOfPlace(place), LevelOfPlace(place));
      }
    }
  }
  gs.Send("Msg.GetRanks.Res", res);
  return true;
}

}  // namespace devservers
