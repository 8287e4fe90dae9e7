#include "WingData.h"

#include "DevItems.h"

#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "Msg/GetCounters.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetCounter.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kWingFuseOper = 200212, kWingWearOper = 200313, kDressWearOper = 200311, kWingUpOper = 200201;
constexpr int32_t kWingRefused = 10500002;  // the item block's "not enough" code
constexpr int32_t kWingFeathers = 6, kFeathersAStep = 2;
}  // namespace

std::string WingTable(const Options& o, int32_t type) {
  if (!o.bItemRoad) return {};
  if (type == 220) {
    Config::ItemBase t;
    auto row = [&](int32_t idx, int32_t kind, int32_t subclass, const char* name, int32_t stack) {
      auto* r = t.add_item();
      r->set_idx(idx);
      r->set_type(kind);
      r->set_subclass(subclass);
      r->set_name(name);
      r->set_max_stack(stack);
      return r;
    };
    for (auto [idx, name] : {std::pair{WingState::kGale, "Gale Wings"}, {WingState::kEmber, "Ember Wings"},
                             {WingState::kFrost, "Frost Wings"}}) {
      auto* w = row(idx, 1, 81, name, 1);
      w->set_model("9001");  // the wing bundle playerwing9001
      w->set_attr_idx(WingState::kWingAttr);
      w->set_up_idx(WingState::kWingUp);
      w->set_level(1);
    }
    row(WingState::kFeather, 2, 200, "Wing Feather", 999);
    for (int32_t k = 0; k < 2; ++k) {  // one of each for the classes 101 and 102
      auto* vip = row(WingState::kVipDress + k, 1, 4101, "Royal Robe", 1);
      vip->set_cls(101 + k);
      vip->set_detail("VIP");
      vip->set_attr_idx(WingState::kDressAttr);
      auto* plain = row(WingState::kPlainDress + k, 1, 4101, "Traveller's Coat", 1);
      plain->set_cls(101 + k);
      plain->set_attr_idx(WingState::kDressAttr);
      plain->set_buy_price(60);
    }
    return t.SerializeAsString();
  }
  if (type == 222) {  // the wings' base rows and level rows, the costumes' level row
    Config::ItemAttr t;
    for (int32_t lvl : {1, WingState::kWingTop}) {
      for (int32_t kind : {3, 0}) {
        auto* r = t.add_item();
        r->set_idx(WingState::kWingAttr);
        r->set_type(kind);
        r->set_lvl(lvl);
        r->set_atk(20 * lvl);
        r->set_hp(100 * lvl);
        r->set_crir(2 * lvl);
      }
    }
    auto* d = t.add_item();
    d->set_idx(WingState::kDressAttr);
    d->set_lvl(1);
    d->set_def(15);
    return t.SerializeAsString();
  }
  if (type == 227) {
    Config::ItemUpgrade t;
    for (int32_t lvl = 1; lvl < WingState::kWingTop; ++lvl) {
      auto* r = t.add_item();
      r->set_idx(WingState::kWingUp);
      r->set_lvl(lvl);
      r->set_cost_a(WingState::kFeather);
      r->set_num_a(kFeathersAStep);
    }
    return t.SerializeAsString();
  }
  return {};
}

Def::Item& WingState::_Add(int32_t idx, int32_t lvl, int32_t stack) {
  Def::Item& it = devitems::Add(mapItems, nNextId, nRole, idx, stack);
  it.set_lvl(lvl);
  return it;
}

Def::Item* WingState::_Find(int64_t id) {
  return devitems::Find(mapItems, id);
}

void WingState::Push(testnet::TestGameServer& gs, int64_t roleId) {
  nRole = roleId;
  nNextId = roleId * 1000 + 400;  // ids apart from the other road items
  _Add(kGale, 1, 1);
  _Add(kEmber, 2, 1);
  _Add(kEmber, 4, 1);
  _Add(kFrost, 3, 1);
  _Add(kFrost, 1, 1);
  _Add(kFeather, 0, kWingFeathers);
  _Add(kPlainDress, 1, 1);
  _Add(kPlainDress + 1, 1, 1);
  Msg::GetItems::Res bag;
  for (const auto& [id, it] : mapItems) *bag.add_item() = it;
  gs.Send("Msg.GetItems.Res", bag);
}

bool WingState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (nRole == 0) return false;
  if (f.name == "Msg.OperItems.Req") return _AnswerOper(gs, f.body);
  if (f.name == "Msg.SetCounter.Req") return _AnswerCounter(gs, f.body);
  return false;
}

void WingState::_Counters(testnet::TestGameServer& gs, std::initializer_list<std::pair<int32_t, int32_t>> values) {
  Msg::GetCounters::Res res;
  for (auto [type, num] : values) {
    auto* c = res.add_counter();
    c->set_role(nRole);
    c->set_type(type);
    c->set_num(num);
  }
  gs.Send("Msg.GetCounters.Res", res);
}

bool WingState::_AnswerOper(testnet::TestGameServer& gs, const std::string& body) {
  Msg::OperItems::Req req;
  if (!req.ParseFromString(body)) return false;
  Msg::OperItems::Res res;
  res.set_oper(req.oper());
  if (req.oper() == kWingFuseOper) {
    // Every named copy goes; a copy not held refuses the whole fuse.
    for (const Def::Item& it : req.item())
      if (!_Find(it.id())) res.set_code(kWingRefused);
    if (res.code() == 0)
      for (const Def::Item& it : req.item()) {
        Def::Item gone = *_Find(it.id());
        gone.set_stack(0);
        *res.add_item() = gone;
        mapItems.erase(it.id());
      }
    gs.Send("Msg.OperItems.Res", res);
    return true;
  }
  Def::Item* it = _Find(req.id());
  if (!it) return false;
  if (req.oper() == kWingWearOper) {
    for (auto& [id, other] : mapItems)
      if (other.field() == 81 && id != it->id()) {
        other.set_field(0);
        *res.add_item() = other;
      }
    it->set_field(81);
    *res.add_item() = *it;
    gs.Send("Msg.OperItems.Res", res);
    _Counters(gs, {{kCounterWing, it->idx()}, {kCounterWingLvl, it->lvl()}});
    return true;
  }
  if (req.oper() == kDressWearOper) {
    gs.Send("Msg.OperItems.Res", res);
    _Counters(gs, {{kCounterDress, it->idx()}});
    return true;
  }
  if (req.oper() == kWingUpOper && (it->idx() == kGale || it->idx() == kEmber || it->idx() == kFrost)) {
    Def::Item* feathers = nullptr;
    for (auto& [id, f] : mapItems)
      if (f.idx() == kFeather) feathers = &f;
    if (it->lvl() >= kWingTop || !feathers || feathers->stack() < kFeathersAStep) {
      res.set_code(kWingRefused);
    } else {
      it->set_lvl(it->lvl() + 1);
      feathers->set_stack(feathers->stack() - kFeathersAStep);
      *res.add_item() = *it;
      *res.add_item() = *feathers;
    }
    gs.Send("Msg.OperItems.Res", res);
    return true;
  }
  return false;
}

// The shown-wing counter's write comes back as its new value.
bool WingState::_AnswerCounter(testnet::TestGameServer& gs, const std::string& body) {
  Msg::SetCounter::Req req;
  if (!req.ParseFromString(body) || req.type() != kCounterWing) return false;
  Msg::SetCounter::Res res;
  auto* c = res.mutable_counter();
  c->set_role(nRole);
  c->set_type(req.type());
  c->set_num(req.num());
  gs.Send("Msg.SetCounter.Res", res);
  return true;
}

}  // namespace devservers
