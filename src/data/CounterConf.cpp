/*
 * Answers counter questions from four tables by scanning their rows on each call; nothing is
 * indexed or cached. Values per level are separate fields, so the level getters first find the row
 * by key and then pick the column through an array of member function pointers. Range checks sit
 * in those getters, ahead of the column pickers. Row pointers handed out point into the current
 * table and last no longer than it does.
 */
#include "data/CounterConf.h"

#include <algorithm>
#include <array>

#include "data/ProtoUtils.h"

namespace {
// Gives the searches below a null list in place of rows while a table is absent.
template <class Table>
const google::protobuf::RepeatedPtrField<typename Table::Item>* Rows(const std::shared_ptr<Table>& t) {
  return t ? &t->item() : nullptr;
}
}  // namespace

int32_t CounterConf::VipColumn(const Config::CounterVIP::Item& row, int32_t vip) {
  using Item = Config::CounterVIP::Item;
  // The position is the level, so the order must follow the numbers in the field names. One entry
  // too many fails to compile, but one too few would leave a null pointer in the last slot.
  static constexpr std::array<int32_t (Item::*)() const, MAX_VIP_COLUMN + 1> cols = {
      &Item::vip_0,
      &Item::vip_1,
      &Item::vip_2,
      &Item::vip_3,
      &Item::vip_4,
      &Item::vip_5,
      &Item::vip_6,
      &Item::vip_7,
      &Item::vip_8,
      &Item::vip_9,
      &Item::vip_10,
      &Item::vip_11,
      &Item::vip_12,
      &Item::vip_13,
      &Item::vip_14,
      &Item::vip_15,
      &Item::vip_16,
      &Item::vip_17,
      &Item::vip_18,
      &Item::vip_19,
      &Item::vip_20,
      &Item::vip_21,
      &Item::vip_22,
      &Item::vip_23,
      &Item::vip_24,
      &Item::vip_25,
      &Item::vip_26,
      &Item::vip_27,
      &Item::vip_28,
      &Item::vip_29,
      &Item::vip_30};
  // at() throws for a level outside 0 to 30; a negative one turns into a huge index in the cast
  // and throws too.
  return (row.*cols.at(static_cast<size_t>(vip)))();
}

int32_t CounterConf::GuildColumn(const Config::CounterGuild::Item& row, int32_t lvl) {
  using Item = Config::CounterGuild::Item;
  static constexpr std::array<int32_t (Item::*)() const, MAX_GUILD_COLUMN + 1> cols = {
      &Item::lvl_0,
      &Item::lvl_1,
      &Item::lvl_2,
      &Item::lvl_3,
      &Item::lvl_4,
      &Item::lvl_5,
      &Item::lvl_6,
      &Item::lvl_7,
      &Item::lvl_8,
      &Item::lvl_9,
      &Item::lvl_10,
      &Item::lvl_11,
      &Item::lvl_12,
      &Item::lvl_13,
      &Item::lvl_14,
      &Item::lvl_15};
  return (row.*cols.at(static_cast<size_t>(lvl)))();
}

const Config::CounterBase::Item* CounterConf::GetCounterConf(int32_t idx) const {
  return ProtoUtils::RepeatedFind(Rows(mCounterBase), [idx](const auto& r) { return r.idx() == idx; });
}

int32_t CounterConf::GetCounterValue(int32_t idx, int32_t nDefault) const {
  const auto* r = GetCounterConf(idx);
  return r ? r->val() : nDefault;
}

// The 64-bit key is compared with the 32-bit one widened, so a key outside int32 never matches.
const Config::CounterVIP::Item* CounterConf::GetVipCounterConf(int32_t idx) const {
  return ProtoUtils::RepeatedFind(Rows(mCounterVIP), [idx](const auto& r) { return r.idx() == int64_t{idx}; });
}

int32_t CounterConf::GetVipConfValue(int32_t idx, int32_t vip, int32_t nDefault) const {
  const auto* r = GetVipCounterConf(idx);
  // The default stands for a missing row or level only; a stored 0 is returned as 0.
  if (!r || vip < 0 || vip > MAX_VIP_COLUMN) return nDefault;
  return VipColumn(*r, vip);
}

int32_t CounterConf::GetLimitVIP(int32_t idx) const {
  const auto* r = GetVipCounterConf(idx);
  if (!r) return 0;
  // With zeros in vip_0 to vip_2 and 5 in vip_3 the answer is 3. A result of 0 can mean level 0 or
  // no level at all.
  for (int32_t v = 0; v <= MAX_VIP_COLUMN; ++v)
    if (VipColumn(*r, v) != 0) return v;
  return 0;
}

const Config::CounterGuild::Item* CounterConf::GetCounterGuildConf(int32_t idx) const {
  // The 64-bit key 4294967301 would equal 5 if cut to 32 bits; widening idx keeps them apart.
  return ProtoUtils::RepeatedFind(Rows(mCounterGuild), [idx](const auto& r) { return r.idx() == int64_t{idx}; });
}

int32_t CounterConf::GetGuildConfValue(int32_t idx, int32_t guildLvl, int32_t nDefault) const {
  const auto* r = GetCounterGuildConf(idx);
  if (!r || guildLvl < 0 || guildLvl > MAX_GUILD_LEVEL) return nDefault;
  // Level 22 reads lvl_15, while 31 has already gone to the default.
  return GuildColumn(*r, std::min(guildLvl, MAX_GUILD_COLUMN));
}

int32_t CounterConf::GetLimitGuildLevel(int32_t idx) const {
  const auto* r = GetCounterGuildConf(idx);
  if (!r) return 0;
  for (int32_t l = 0; l <= MAX_GUILD_COLUMN; ++l)
    if (GuildColumn(*r, l) != 0) return l;
  return 0;
}

const Config::CounterInc::Item* CounterConf::GetCounterIncConf(int32_t CounterType, int32_t nTime) const {
  return ProtoUtils::RepeatedFind(Rows(mCounterInc), [&](const auto& r) {
    return r.counter() == CounterType && r.times() == nTime;
  });
}

int32_t CounterConf::GetMaxTimeInCounterIncConf(int32_t CounterType) const {
  int32_t best = 0;
  bool any = false;
  if (mCounterInc)
    for (const auto& r : mCounterInc->item())
      if (r.counter() == CounterType) {
        // The first match replaces the initial 0, so times of -3 and -1 give -1 and not 0.
        best = any ? std::max(best, r.times()) : r.times();
        any = true;
      }
  return best;
}

std::vector<Config::CounterInc::Item> CounterConf::GetCounterIncConfList(int32_t CounterType) const {
  // Rows are copied out, so this list survives a new delivery.
  return ProtoUtils::RepeatedFindAll(Rows(mCounterInc), [CounterType](const auto& r) { return r.counter() == CounterType; });
}
