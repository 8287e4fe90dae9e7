/*
 * Sells goods, gold and energy against the premium stack in the caller's bag. AddShopMoney runs
 * first: it stores the role id that later record ids are built from, and puts the starting money
 * in the bag. HandleShopFrame then checks a request, changes the bag and the counters, and sends
 * the new totals. A refused request gets a code and moves no money.
 */
#include "ShopData.h"

#include <vector>

#include "Msg/GetItems.pb.h"
#include "Msg/SetCounter.pb.h"

namespace devservers {

namespace {
constexpr int32_t kShopPremium = 501002, kShopEnergy = 502002;
constexpr int32_t kTonic = 203101, kElixir = 203102;
constexpr int32_t kShopBuyEnergy = 15001, kShopBuyGold = 15002;
constexpr int32_t kShopMallBuy = 103102;
constexpr int32_t kShopStartPremium = 500, kShopStartEnergy = 40;

// The price in price_a is in premium currency, and num is how many pieces one purchase brings.
struct ShopRow {
  int32_t group, pos, idx, price_a, price_b, num;
  const char* name;
};
const std::vector<ShopRow>& ShopRows() {
  static const std::vector<ShopRow> rows = {
      {1, 1, kTonic, 20, 0, 1, "Tonic"}, {1, 2, kElixir, 0, 300, 2, "Elixir"}, {1, 3, kTonic, 60, 0, 5, "Tonics"}};
  return rows;
}
// The prices and gains of the first purchases of the day: {counter, times, cost, gain}.
struct MoneyPrice {
  int32_t counter, times, cost, gain;
};
const std::vector<MoneyPrice>& MoneyPrices() {
  static const std::vector<MoneyPrice> rows = {{kShopBuyGold, 0, 10, 1000},   {kShopBuyGold, 1, 20, 1100}, {kShopBuyGold, 2, 40, 1200},
                                               {kShopBuyGold, 3, 40, 1300},   {kShopBuyGold, 4, 80, 1400}, {kShopBuyEnergy, 0, 20, 60},
                                               {kShopBuyEnergy, 1, 40, 60},   {kShopBuyEnergy, 2, 80, 60}};
  return rows;
}
// Null means that no further purchase is on sale, which is what limits them: gold has rows for 0
// to 4 purchases made, so a sixth finds none.
const MoneyPrice* ShopFindPrice(int32_t counter, int32_t times) {
  for (const MoneyPrice& p : MoneyPrices())
    if (p.counter == counter && p.times == times) return &p;
  return nullptr;
}
// For role 7 gold is 701, premium 751, energy 752 and anything else 753. The ids must stay the
// same between calls so that a push refers to the stack the role already has.
int64_t ShopRecordId(int64_t roleId, int32_t idx) {
  // The gold record is the one the level rewards use (+1).
  return roleId * 100 + (idx == DevServers::kGold ? 1 : idx == kShopPremium ? 51 : idx == kShopEnergy ? 52 : 53);
}
// The stack is the whole new amount, not the gain.
void ShopAddRecord(Msg::GetItems::Res& res, int64_t roleId, int64_t id, int32_t idx, int32_t stack) {
  Def::Item* item = res.add_item();
  item->set_id(id);
  item->set_idx(idx);
  item->set_role(roleId);
  item->set_stack(stack);
}
}  // namespace

void AddShopMoney(Def::Role& role, ShopState& st, std::map<int32_t, int32_t>& bag) {
  st.roleId = role.id();
  for (auto [idx, num] : {std::pair{kShopPremium, kShopStartPremium}, std::pair{kShopEnergy, kShopStartEnergy}}) {
    // Bag and record get the same number, since purchases are later paid from the bag while the
    // client shows the record.
    bag[idx] = num;
    Def::Item* item = role.add_item();
    item->set_id(ShopRecordId(role.id(), idx));
    item->set_idx(idx);
    item->set_role(role.id());
    item->set_stack(num);
  }
}

bool HandleShopFrame(testnet::TestGameServer& gs, ShopState& st, std::map<int32_t, int32_t>& bag,
                     const testnet::ClientFrame& f) {
  if (f.name == "Msg.GetItems.Req") {
    Msg::GetItems::Req req;
    // A request that does not parse leaves row null and is refused below, so every frame of this
    // name is answered here.
    const bool parsed = req.ParseFromString(f.body);
    const ShopRow* row = nullptr;
    if (parsed && req.oper() == kShopMallBuy && req.type() == kShopMall)
      for (const ShopRow& s : ShopRows())
        if (s.pos == req.index()) row = &s;
    const int64_t count = parsed ? req.num() : 0;
    // Worked out in 64 bits before count is checked, so a huge count cannot overflow. The test on
    // price_a below keeps out the elixir, whose price_a of 0 would make it free.
    const int64_t cost = row ? int64_t(row->price_a) * count : 0;
    // Only the premium price is sold here; a row priced otherwise is refused.
    if (!row || count < 1 || count > 99 || row->price_a < 1 || bag[kShopPremium] < cost) {
      Msg::GetItems::Res refused;
      refused.set_code(kShopRefused);
      gs.Send("Msg.GetItems.Res", refused);
      return true;
    }
    bag[kShopPremium] -= int32_t(cost);
    // Two purchases of the third row cost 120 and add 2 * 5 = 10 tonics.
    bag[row->idx] += int32_t(count) * row->num;
    Msg::GetItems::Res res;
    res.set_oper(kShopMallBuy);
    ShopAddRecord(res, st.roleId, ShopRecordId(st.roleId, kShopPremium), kShopPremium, bag[kShopPremium]);
    // The added difference keeps the goods apart: for role 7 the tonic is 753 and the elixir 754.
    ShopAddRecord(res, st.roleId, ShopRecordId(st.roleId, row->idx) + (row->idx - kTonic), row->idx, bag[row->idx]);
    gs.Send("Msg.GetItems.Res", res);
    return true;
  }
  if (f.name == "Msg.SetCounter.Req") {
    Msg::SetCounter::Req req;
    // Other counter types are left to the caller by returning false, unlike item requests.
    if (!req.ParseFromString(f.body) || (req.type() != kShopBuyGold && req.type() != kShopBuyEnergy)) return false;
    const int32_t made = st.counters[req.type()];
    // The counter holds the purchases already made, and the client sends the count it wants to
    // reach. For the first gold purchase made is 0, num must be 1, and 10 premium buys 1000 gold;
    // a repeat of the same request is then refused, as 2 is expected.
    const MoneyPrice* price = ShopFindPrice(req.type(), made);
    // Only the next purchase is sold, and only when it can be paid.
    if (req.num() != made + 1 || !price || bag[kShopPremium] < price->cost) {
      Msg::SetCounter::Res refused;
      refused.set_code(kShopRefused);
      gs.Send("Msg.SetCounter.Res", refused);
      return true;
    }
    st.counters[req.type()] = made + 1;
    const int32_t gained = req.type() == kShopBuyGold ? DevServers::kGold : kShopEnergy;
    bag[kShopPremium] -= price->cost;
    bag[gained] += price->gain;
    Msg::SetCounter::Res res;
    res.mutable_counter()->set_type(req.type());
    res.mutable_counter()->set_role(st.roleId);
    res.mutable_counter()->set_num(made + 1);
    gs.Send("Msg.SetCounter.Res", res);
    // The counter answer carries no balance, so the two changed stacks follow in an item answer of
    // their own.
    Msg::GetItems::Res items;
    ShopAddRecord(items, st.roleId, ShopRecordId(st.roleId, kShopPremium), kShopPremium, bag[kShopPremium]);
    ShopAddRecord(items, st.roleId, ShopRecordId(st.roleId, gained), gained, bag[gained]);
    gs.Send("Msg.GetItems.Res", items);
    return true;
  }
  return false;
}

}  // namespace devservers
