/*
 * Looks up rows in the two charge tables and splits a price into packages. RegisterHolders routes
 * each delivered table to its setter; before that the counts are 0 and the lookups give null. The
 * searches by index and tag scan in table order, so the first match wins, and they hand out rows
 * through the same positional access as the direct getters.
 */
#include "login/ChargeConf.h"

#include <algorithm>

#include "data/ServerConfigMgr.h"

namespace {

// The pointer aims at one row but shares ownership of the table, which is why no row is copied. A
// missing table or a position outside 0 to size - 1 gives null.
template <class Row, class Table>
std::shared_ptr<const Row> ChargeRowAt(const std::shared_ptr<const Table>& t, int32_t pos) {
  if (!t || pos < 0 || pos >= t->item_size()) return nullptr;
  return std::shared_ptr<const Row>(t, &t->item(pos));
}

}  // namespace

int32_t ChargeConf::GetChargeVIPCount() const { return mChargeVip ? mChargeVip->item_size() : 0; }

// The VIP level serves directly as the list position: level 0 reads the first row, and a level
// equal to the row count gives null.
ChargeConf::VipRow ChargeConf::GetChargeVIPByVIP(int32_t vip) const {
  return ChargeRowAt<Config::ChargeVIP::Item>(mChargeVip, vip);
}

int32_t ChargeConf::GetChargeBaseCount() const { return mChargeBase ? mChargeBase->item_size() : 0; }

ChargeConf::BaseRow ChargeConf::GetChargeBaseByIdx(int32_t pos) const {
  return ChargeRowAt<Config::ChargeBase::Item>(mChargeBase, pos);
}

ChargeConf::BaseRow ChargeConf::FindChargeBase(int32_t idx) const {
  for (int32_t i = 0; i < GetChargeBaseCount(); ++i)
    if (mChargeBase->item(i).idx() == idx) return GetChargeBaseByIdx(i);
  return nullptr;
}

ChargeConf::BaseRow ChargeConf::FindChargeBaseByTag(const std::string& tag) const {
  for (int32_t i = 0; i < GetChargeBaseCount(); ++i)
    if (mChargeBase->item(i).product_id() == tag) return GetChargeBaseByIdx(i);
  return nullptr;
}

std::optional<std::vector<ChargeConf::BaseRow>> ChargeConf::FindChargeBaseByPrice(int32_t price) const {
  // An unset fnHasMainRole counts as no main role. No value means the split could not be tried,
  // while an empty list is a real answer.
  if (!mChargeBase || !fnHasMainRole || !fnHasMainRole()) return std::nullopt;
  const BaseRow special = FindChargeBase(kSpecialPackage);
  // The special package is open while its counter is 0; without a counter function it counts as 0.
  const bool specialOpen = special && (fnMainRoleCounter ? fnMainRoleCounter(special->counter()) : 0) == 0;
  std::vector<BaseRow> rows;
  for (int32_t i = 0; i < GetChargeBaseCount(); ++i) rows.push_back(GetChargeBaseByIdx(i));
  // Dearest first, because the walk compares neighbours downwards. Among equal prices the lowest
  // index leads, and that is the row the pair test can reach: a later twin fails "left <
  // rows[i]->price()".
  std::stable_sort(rows.begin(), rows.end(), [](const BaseRow& a, const BaseRow& b) {
    if (a->price() != b->price()) return a->price() > b->price();
    return a->idx() < b->idx();
  });
  std::vector<BaseRow> out;
  if (rows.empty()) return out;
  int32_t left = price;
  // One pass over adjacent pairs; past the last row there is nothing left to compare with,
  // so the packages chosen so far are the answer.
  for (size_t i = 0; left > 0 && i < rows.size(); ++i) {
    // A remainder below the cheapest price cannot be covered and stays out of the answer.
    if (left < rows.back()->price()) break;
    if (left > rows.front()->price()) {
      out.push_back(rows.front());
      left -= rows.front()->price();
    }
    const size_t next = i + 1;
    // Picks the next row when the remainder lies between two neighbours. With prices 100, 50, 10
    // and a price of 160, the first turn takes 100 and then 50, leaving 10; the second turn takes
    // 10 and ends the walk.
    if (next < rows.size() && rows[next]->price() <= left && left < rows[i]->price()) {
      const BaseRow& pick = specialOpen && special->price() == rows[next]->price() ? special : rows[next];
      out.push_back(pick);
      left -= pick->price();
    }
  }
  return out;
}

void ChargeConf::RegisterHolders() {
  using S = ServerConfigMgr;
  S::RegisterHolder<Config::ChargeBase>(130, "ChargeConf.mChargeBase",
                                        [](auto t) { ChargeConf::Instance().SetChargeBaseConf(std::move(t)); });
  S::RegisterHolder<Config::ChargeVIP>(131, "ChargeConf.mChargeVip",
                                       [](auto t) { ChargeConf::Instance().SetChargeVipConf(std::move(t)); });
}
