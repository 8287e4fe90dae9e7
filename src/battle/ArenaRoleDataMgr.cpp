/*
 * Turns a robot's id into a role record or a rank-list card. The constructor parses two
 * tab-separated texts into lstAttr and lstSkPool; after that an id becomes a rank, and the rank
 * decides the name, the class and an attribute record blended from two neighbouring rows. The full
 * record also gets a skill list drawn from copies of the pools. The attribute rows must stand in
 * falling rank order. Sorting skills into pools needs the item table, so GetRoleForArena reads the
 * pools again if that table came later.
 */
#include "battle/ArenaRoleDataMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ranges>
#include <string>

#include "Def/Common.pb.h"
#include "actor/PlayerDef.h"
#include "core/ClientSettings.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "item/ItemProMgr.h"
#include "platform/engine/Engine.h"

namespace {

// The lines after the header, split at tabs; blank lines are no rows.
template <class F>
void ForEachArenaRow(std::string_view text, F&& f) {
  // The first line is dropped before the blank-line test, so it counts as the header even when it
  // is blank. The cells are views into text and the vector is reused for the next row, so a
  // callback must copy what it wants to keep.
  bool header = true;
  std::vector<std::string_view> cells;
  for (auto part : std::views::split(text, '\n')) {
    std::string_view line(part.begin(), part.end());
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (header) {
      header = false;
      continue;
    }
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    cells.clear();
    // Empty cells stay in the list, so a column keeps its index: 5, an empty cell and 7 give three
    // cells, not two.
    for (auto cell : std::views::split(line, '\t')) cells.emplace_back(cell.begin(), cell.end());
    f(cells);
  }
}

int32_t ArenaIntCell(std::string_view s) {
  int32_t v = 0;
  return GameUtils::TryParseInt(s, v) ? v : 0;
}

// Without an engine the value is 0, which makes GetRandomAndRemove take the first entry that lifts
// its running sum above 0.
float ArenaGlobalValue() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->random().value() : 0.0f;
}

void SeedArenaGlobal(int32_t seed) {
  if (engine::Engine* eng = engine::Engine::Current()) eng->random().InitState(seed);
}

}  // namespace

ArenaRoleDataMgr::ArenaRoleDataMgr() {
  LoadAttr();
  LoadSk();
}

void ArenaRoleDataMgr::LoadAttr() {
  lstAttr.clear();
  if (std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("ArenaRoleAttr")) _ParseAttr(*text);
}

void ArenaRoleDataMgr::_ParseAttr(std::string_view text) {
  ForEachArenaRow(text, [this](const std::vector<std::string_view>& c) {
    RoleAttrForRank r;
    if (c.size() >= 13) {
      r.rank = ArenaIntCell(c[0]);
      r.lvl = ArenaIntCell(c[1]);
      r.hp = ArenaIntCell(c[3]);
      r.att = ArenaIntCell(c[4]);
      r.def = ArenaIntCell(c[5]);
      r.crir = ArenaIntCell(c[6]);
      r.des = ArenaIntCell(c[7]);
      r.combat = ArenaIntCell(c[8]);
      r.skstar = ArenaIntCell(c[9]);
      r.sklvl = ArenaIntCell(c[10]);
      r.skchain1count = ArenaIntCell(c[11]);
      r.skchain2count = ArenaIntCell(c[12]);
    }
    // A row with fewer than 13 cells is still added, as a record of zeros. The text's order is
    // kept because _GetAttr pairs a row with the one just before it.
    lstAttr.push_back(r);
  });
}

void ArenaRoleDataMgr::LoadSk() {
  lstSkPool.clear();
  for (int32_t cls : PlayerDef::arPlayerClasses)
    for (int32_t sub : {Def::ITEM_ABILITY_ATTACK, Def::ITEM_ABILITY_COMBO1, Def::ITEM_ABILITY_COMBO2,
                        Def::ITEM_ABILITY_COMBO3, Def::ITEM_ABILITY_HELPER})
      lstSkPool.push_back(SkillPool{cls, sub, {}});
  // _ParseSk looks up a row's item to choose its pool, so pools read before the item table is
  // complete may lack skills. The flag makes GetRoleForArena read them again.
  bPoolsWithoutItems = !ItemProMgr::Instance().data_complete();
  if (std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("ArenaRandSkill")) _ParseSk(*text);
}

void ArenaRoleDataMgr::_ParseSk(std::string_view text) {
  ForEachArenaRow(text, [this](const std::vector<std::string_view>& c) {
    RandomSkillAndWeight w;
    if (c.size() >= 3) {
      w.skidx = ArenaIntCell(c[0]);
      double weight = 0;
      // An infinite or NaN weight would spoil the sum that GetRandomAndRemove builds, so it
      // becomes 0, like a weight that does not parse.
      w.weight = GameUtils::TryParseDouble(c[2], weight) && std::isfinite(weight) ? static_cast<float>(weight) : 0.0f;
    }
    ItemProMgr::Row row = ItemProMgr::Instance().Find(w.skidx);
    if (!row) return;
    for (SkillPool& p : lstSkPool)
      if (p.rolecls == row->cls() && p.itemsubcls == row->subclass()) {
        p.lstWeights.push_back(w);
        return;
      }
  });
}

ArenaRoleDataMgr::RandomSkillAndWeight ArenaRoleDataMgr::SkillPool::GetRandomAndRemove() {
  double sum = 0;
  for (const RandomSkillAndWeight& w : lstWeights) sum += w.weight;
  if (!(sum > 0)) return {};
  // With weights 10, 30 and 60 and a random value of 0.35 the target is 35. The running sum goes
  // 10, then 40, which passes 35, so the second entry is drawn.
  const double target = sum * ArenaGlobalValue();
  size_t pick = 0;
  double run = 0;
  for (size_t i = 0; i < lstWeights.size(); ++i) {
    run += lstWeights[i].weight;
    if (run > target) {
      pick = i;
      break;
    }
  }
  const RandomSkillAndWeight out = lstWeights[pick];
  lstWeights.erase(lstWeights.begin() + static_cast<std::ptrdiff_t>(pick));
  return out;
}

int32_t ArenaRoleDataMgr::RankOf(int64_t id) {
  // Ids far from BotID would wrap a 32-bit rank (and a negative rank breaks the class choice).
  const int64_t bot = ClientSettings::Instance().lBotID;
  int64_t rank = 0;
  // When the subtraction overflows, rank holds a wrapped value, so it is replaced by the end of
  // the range on the id's side. With a BotID of 1000, id 1042 gives rank 42, and ids up to 1001
  // give rank 1.
  if (__builtin_sub_overflow(id, bot, &rank)) rank = id < bot ? 1 : std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp<int64_t>(rank, 1, std::numeric_limits<int32_t>::max()));
}

int32_t ArenaRoleDataMgr::_IntLerp(int32_t min, int32_t max, double interp) {
  // The difference is formed in double, so distant int32 bounds do not overflow. From 10 to 20 at
  // 0.26 the value is 12.6, which rounds to 13. A NaN result falls back to min.
  const double v = std::nearbyint(min + (static_cast<double>(max) - min) * interp);
  if (!(v == v)) return min;
  return static_cast<int32_t>(
      std::clamp(v, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

std::string ArenaRoleDataMgr::_GetName(int32_t nRank) const {
  return GameLang::GetText(nRank <= 99 ? 110 : nRank <= 499 ? 111 : 112);
}

int32_t ArenaRoleDataMgr::_GetClass(int32_t nRank) const {
  // The setting is checked when read; a class count set below 1 in code still picks class 101.
  const int32_t n = std::max(1, ClientSettings::Instance().nBotClassCount);
  // With a count of 3, rank 7 leaves 1 and gives the second class. The result is the first class
  // id plus an offset, not a table lookup, so the class ids must run without gaps.
  const int32_t m = ((nRank % n) + n) % n;
  return PlayerDef::arPlayerClasses[0] + m;
}

std::optional<ArenaRoleDataMgr::RoleAttrForRank> ArenaRoleDataMgr::_GetAttr(int32_t nRank) const {
  if (lstAttr.empty()) return std::nullopt;
  // With rows for ranks 1000 and 500 in that order, rank 700 stops at the 500 row and blends it
  // with the one before. The share is (700 - 1000) / (500 - 1000) = 0.6 of the way towards the 500
  // row. A rank at or above the first row's gets that row as it is.
  auto it = std::find_if(lstAttr.begin(), lstAttr.end(), [&](const RoleAttrForRank& r) { return r.rank <= nRank; });
  if (it == lstAttr.end() || it == lstAttr.begin()) return lstAttr.front();
  const RoleAttrForRank& r = *it;
  const RoleAttrForRank& p = *(it - 1);
  const double span = static_cast<double>(r.rank) - p.rank;
  const double interp = span != 0 ? (static_cast<double>(nRank) - p.rank) / span : 0.0;
  RoleAttrForRank out;
  out.lvl = _IntLerp(p.lvl, r.lvl, interp);
  out.hp = _IntLerp(p.hp, r.hp, interp);
  out.att = _IntLerp(p.att, r.att, interp);
  out.def = _IntLerp(p.def, r.def, interp);
  out.crir = _IntLerp(p.crir, r.crir, interp);
  out.des = _IntLerp(p.des, r.des, interp);
  out.combat = _IntLerp(p.combat, r.combat, interp);
  out.skstar = _IntLerp(p.skstar, r.skstar, interp);
  out.sklvl = _IntLerp(p.sklvl, r.sklvl, interp);
  out.skchain1count = _IntLerp(p.skchain1count, r.skchain1count, interp);
  out.skchain2count = _IntLerp(p.skchain2count, r.skchain2count, interp);
  return out;
}

const ArenaRoleDataMgr::SkillPool* ArenaRoleDataMgr::_GetSkPool(int32_t cls, int32_t itsubcls) const {
  for (const SkillPool& p : lstSkPool)
    if (p.rolecls == cls && p.itemsubcls == itsubcls) return &p;
  return nullptr;
}

std::vector<Def::Item> ArenaRoleDataMgr::_GetSkList(int32_t cls, const RoleAttrForRank& attr) const {
  std::vector<Def::Item> out;
  auto add = [&out](int32_t id, int32_t lvl, int32_t star, int32_t field) {
    Def::Item it;
    it.set_idx(id);
    it.set_id(id);
    it.set_star(star);
    it.set_stack(1);
    it.set_lvl(lvl);
    it.set_field(field);
    out.push_back(std::move(it));
  };
  SeedArenaGlobal(attr.rank);
  const SkillPool* attack = _GetSkPool(cls, Def::ITEM_ABILITY_ATTACK);
  if (!attack) return out;
  for (size_t i = 0; i < attack->lstWeights.size(); ++i)
    add(attack->lstWeights[i].skidx, 1, 0, Def::ITEM_FIELD_ABILITY_C0_BEGIN + static_cast<int32_t>(i));
  for (int32_t k = 0; k < 3; ++k) {
    const SkillPool* pool = _GetSkPool(cls, Def::ITEM_ABILITY_COMBO1 + k);
    if (!pool) return out;
    // Draws remove entries, so they work on a copy and leave the shared pool whole for the next
    // robot. The second draw cannot return the entry the first one took, and a pool with a single
    // entry fills just the first of the two fields.
    SkillPool copy = pool->Duplicate();
    if (!copy.lstWeights.empty()) add(copy.GetRandomAndRemove().skidx, attr.sklvl, attr.skstar, 6311 + k);
    if (!copy.lstWeights.empty()) add(copy.GetRandomAndRemove().skidx, attr.sklvl, attr.skstar, 6321 + k);
  }
  const SkillPool* helper = _GetSkPool(cls, Def::ITEM_ABILITY_HELPER);
  if (!helper || helper->lstWeights.empty()) return out;
  add(helper->lstWeights.front().skidx, 1, 0, 0);
  return out;
}

std::optional<Def::Role> ArenaRoleDataMgr::GetRoleForArena(int64_t id) {
  if (bPoolsWithoutItems && ItemProMgr::Instance().data_complete()) LoadSk();
  const int32_t nRank = RankOf(id);
  const std::optional<RoleAttrForRank> r = _GetAttr(nRank);
  if (!r) {
    LogMgr::LogError(LogMgr::LOG_BATTLE, "ArenaRoleDataMgr: no ArenaRoleAttr rows, no robot for " + std::to_string(id));
    return std::nullopt;
  }
  Def::Role role;
  role.set_id(id);
  role.set_name(_GetName(nRank));
  role.set_vip(0);
  role.set_cls(_GetClass(nRank));
  role.set_lvl(r->lvl);
  role.set_combat(r->combat);
  role.set_deleted(false);
  Def::RoleAttr* a = role.mutable_attr();
  a->set_atk(r->att);
  a->set_hp(r->hp);
  a->set_def(r->def);
  a->set_crir(r->crir);
  a->set_des(r->des);
  for (Def::Item& it : _GetSkList(role.cls(), *r)) *role.add_item() = std::move(it);
  return role;
}

Def::RoleTip ArenaRoleDataMgr::GetRoleTip(int64_t id) {
  // The limit affects the name, class and attributes, not the id on the card. Without attribute
  // rows the card is still returned, with level and combat unset, where GetRoleForArena would
  // refuse.
  const int32_t nRank = std::min(RankOf(id), kTipRankMax);
  Def::RoleTip tip;
  tip.set_id(id);
  tip.set_name(_GetName(nRank));
  tip.set_vip(0);
  tip.set_cls(_GetClass(nRank));
  if (const std::optional<RoleAttrForRank> r = _GetAttr(nRank)) {
    tip.set_lvl(r->lvl);
    tip.set_combat(r->combat);
  }
  return tip;
}
