/*
 * Indexes the attribute tables by group and computes an NPC's attributes from them. GetAttr joins
 * two lookups: a standard row S, blended over level and over the reference number, and a
 * calculation row C for the NPC's type; _NPCAttrCalc combines both. The groups hold pointers into
 * the delivered tables, which the shared pointers keep alive. Failed lookups return null, so
 * callers have to test each result.
 */
#include "actor/npc/NPCRoleConf.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "actor/tables/BattleParamMgr.h"
#include "actor/RoleMath.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "item/PlayerItemUtils.h"

namespace {

// Expects rows of one idx to stand together. With idx 1, 1, 2, 1 the last row is logged and
// dropped, because group 1 was already closed. The flag started lets a first row with idx 0 open
// its group although prev begins at 0.
template <class Group, class Table>
void Regroup(std::map<int32_t, Group>& map, const Table& t, const char* name) {
  map.clear();
  Group* cur = nullptr;
  bool started = false;
  int32_t prev = 0;
  for (const auto& r : t.item()) {
    if (!started || r.idx() != prev) {
      started = true;
      prev = r.idx();
      auto [it, fresh] = map.try_emplace(r.idx());
      cur = fresh ? &it->second : nullptr;
      if (fresh)
        it->second.idx = r.idx();
      else
        LogMgr::LogError(LogMgr::LOG_FUNCTION, TextFormat::Format("{0} idx repeated after other rows:{1}", name, r.idx()));
    }
    if (cur) cur->lst.push_back(&r);
  }
}

std::string Num(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(f));
  return buf;
}

// Each of the eight attributes of `out` blended from a to b over [la, lb] at x.
void Blend(NPCRoleConf::StRow& out, const NPCRoleConf::StRow& a, const NPCRoleConf::StRow& b, float la, float lb, float x) {
  auto L = [&](int32_t va, int32_t vb) { return NPCRoleConf::AttrLerp(va, vb, la, lb, x); };
  out.set_hp(L(a.hp(), b.hp()));
  out.set_atk(L(a.atk(), b.atk()));
  out.set_def(L(a.def(), b.def()));
  out.set_crir(L(a.crir(), b.crir()));
  out.set_criv(L(a.criv(), b.criv()));
  out.set_des(L(a.des(), b.des()));
  out.set_damaddr(L(a.damaddr(), b.damaddr()));
  out.set_damresist(L(a.damresist(), b.damresist()));
}

}  // namespace

int32_t NPCRoleConf::AttrLerp(int32_t low, int32_t high, float lowlvl, float highlvl, float lvl) {
  // Exact ends return the table value untouched, without rounding or division.
  if (lvl == lowlvl) return low;
  if (lvl == highlvl) return high;
  // The difference is taken in 64 bits because two int32 values can lie further apart than int32
  // holds. From 100 at level 10 to 200 at level 20, level 13 gives a step of 30 and the result
  // 130.
  const float step = (lvl - lowlvl) * float(int64_t(high) - low) / (highlvl - lowlvl);
  return RoundHalfEvenToInt(double(low) + double(RoundHalfEvenToInt(step)));
}

// Levels outside the rows are clamped to the first or last row, not extrapolated. Rows are
// returned as copies, so changing a result leaves the table alone.
NPCRoleConf::StPtr NPCRoleConf::AttrStGroup::GetAttr(float lvl) const {
  if (lst.empty()) return nullptr;
  if (lst.size() == 1 || lvl < float(lst.front()->level())) return std::make_shared<StRow>(*lst.front());
  if (lvl >= float(lst.back()->level())) return std::make_shared<StRow>(*lst.back());
  for (size_t k = 0; k + 1 < lst.size(); ++k) {
    const StRow& lo = *lst[k];
    const StRow& hi = *lst[k + 1];
    // The upper bound is excluded: a level equal to a row's own is handled with that row as the
    // lower end, which AttrLerp returns exactly.
    if (!(float(lo.level()) <= lvl && lvl < float(hi.level()))) continue;
    auto r = std::make_shared<StRow>();
    // The blended row carries the lower row's level, not the one asked for.
    r->set_level(lo.level());
    r->set_idx(hi.idx());
    Blend(*r, lo, hi, float(lo.level()), float(hi.level()), lvl);
    return r;
  }
  // Levels out of order leave no pair around lvl: the last row, as at the top.
  return std::make_shared<StRow>(*lst.back());
}

// Looks for the exact level and otherwise falls back to the first row; nothing is blended here.
const NPCRoleConf::NPCRow* NPCRoleConf::AttrNPCGroup::GetAttrRef(int32_t lvl) const {
  for (const NPCRow* r : lst)
    if (r->level() == lvl) return r;
  return lst.empty() ? nullptr : lst.front();
}

bool NPCRoleConf::IsSafeModelName(std::string_view s) {
  if (s.empty() || s.find("..") != std::string_view::npos) return false;
  // Bytes from 0x80 up pass, so UTF-8 names are accepted.
  for (char c : s)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

// The result points into the current table; do not keep it beyond that table's life.
const Config::RoleNPC::Item* NPCRoleConf::Find(int32_t idx) const {
  if (!mNPCTypes) return nullptr;
  for (const auto& r : mNPCTypes->item())
    if (r.idx() == idx) return &r;
  return nullptr;
}

const Config::RoleNPCP::Item* NPCRoleConf::FindNPCP(int32_t idx) const {
  if (!mNPCP) return nullptr;
  for (const auto& r : mNPCP->item())
    if (r.idx() == idx) return &r;
  return nullptr;
}

void NPCRoleConf::CopyRoleAttr(Def::RoleAttr& to, const StRow& from, bool bAll) {
  to.set_hp(from.hp());
  to.set_atk(from.atk());
  to.set_def(from.def());
  to.set_crir(from.crir());
  to.set_criv(from.criv());
  to.set_des(from.des());
  // Without bAll the target keeps its own damaddr and damresist.
  if (!bAll) return;
  to.set_damaddr(from.damaddr());
  to.set_damresist(from.damresist());
}

// Copies field by field, so an attribute added to the row needs a line here, in CopyRoleAttr and
// in Blend.
NPCRoleConf::StPtr NPCRoleConf::RoleAttrClone(const StRow& row) {
  auto r = std::make_shared<StRow>();
  r->set_idx(row.idx());
  r->set_level(row.level());
  r->set_hp(row.hp());
  r->set_atk(row.atk());
  r->set_def(row.def());
  r->set_crir(row.crir());
  r->set_criv(row.criv());
  r->set_des(row.des());
  r->set_damaddr(row.damaddr());
  r->set_damresist(row.damresist());
  return r;
}

void NPCRoleConf::SetRoleAttr(std::shared_ptr<const Config::RoleAttr> conf) {
  // A null delivery keeps the table and groups already in use.
  if (!conf) return;
  // Stored before regrouping, so the groups point into the table this member keeps alive. Row
  // pointers taken from the former table may be stale afterwards.
  mRoleAttr = std::move(conf);
  Regroup(mapStAttr, *mRoleAttr, "RoleAttr");
}

void NPCRoleConf::SetRoleAttrCalc(std::shared_ptr<const Config::RoleAttrCalc> conf) {
  if (!conf) return;
  mRoleAttrCalc = std::move(conf);
  Regroup(mapNPCAttr, *mRoleAttrCalc, "RoleAttrCalc");
}

NPCRoleConf::StPtr NPCRoleConf::GetAttrRefOnly(float attrref, float lvl) const {
  const float fkey = std::floor(attrref);
  // A fraction below 0.01 counts as whole: 2.005 uses group 2 alone, but 2.995 still blends groups
  // 2 and 3.
  const bool whole = std::fabs(attrref - fkey) < 0.01f;
  const int32_t key = RoundHalfEvenToInt(fkey);
  auto a = mapStAttr.find(key);
  // The INT32_MAX test keeps key + 1 from overflowing.
  auto b = whole || key == INT32_MAX ? mapStAttr.end() : mapStAttr.find(key + 1);
  if (a == mapStAttr.end() || (!whole && b == mapStAttr.end())) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "grst Not Found:" + std::to_string(key) + "," + Num(lvl));
    return nullptr;
  }
  StPtr A = a->second.GetAttr(lvl);
  if (whole || !A) return A;
  StPtr B = b->second.GetAttr(lvl);
  if (!B) return nullptr;
  auto r = std::make_shared<StRow>();
  r->set_level(A->level());
  r->set_idx(A->idx());
  // With hp 1000 in group 2 and 2000 in group 3, a reference of 2.25 gives 1250.
  Blend(*r, *A, *B, fkey, fkey + 1.0f, attrref);
  return r;
}

NPCRoleConf::StPtr NPCRoleConf::GetAttr(int32_t attrtp, float attrref, float lvl) const {
  auto g = mapNPCAttr.find(attrtp);
  if (g == mapNPCAttr.end()) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "attrtp Not Found:" + std::to_string(attrtp));
    return nullptr;
  }
  // The calculation row is chosen by rounded level, while the standard row below uses the exact
  // one.
  const NPCRow* C = g->second.GetAttrRef(RoundHalfEvenToInt(lvl));
  StPtr S = GetAttrRefOnly(attrref, lvl);
  if (!C || !S) return nullptr;
  return _NPCAttrCalc(*S, *C);
}

NPCRoleConf::StPtr NPCRoleConf::_NPCAttrCalc(const StRow& S, const NPCRow& C) const {
  // Uses C's own level, which differs from the requested one when GetAttrRef fell back to its
  // first row.
  const Config::RoleDamage::Item* P = BattleParamMgr::Instance().ParamFromLevel(C.level());
  if (!P) return nullptr;
  // The server promises positive divisors; a row that breaks it gives no attributes.
  if (P->crir_param() <= 0 || P->criv_param() <= 0 || P->penetrate_param() <= 0) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "RoleDamage divisor not positive at level " + std::to_string(P->lvl()));
    return nullptr;
  }
  const float resist = 1.0f - PlayerItemUtils::CalcDamResist(S.damresist());
  // Written as negated comparisons so that NaN is refused as well as zero and negative numbers,
  // before both are used as divisors below.
  if (!(C.behitc() > 0.0f) || !(resist > 0.0f) || !std::isfinite(resist)) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "RoleAttrCalc factors unusable for type " + std::to_string(C.idx()));
    return nullptr;
  }
  auto r = std::make_shared<StRow>();
  r->set_idx(S.idx());
  r->set_level(C.level());
  r->set_crir(S.crir());
  r->set_criv(S.criv());
  r->set_des(S.des());
  const int32_t def = RoundHalfEvenToInt(float(S.def()) * DEF_REF);
  r->set_def(def);
  const float crit = float(S.crir()) / float(P->crir_param());
  const float critv = float(S.criv()) / float(P->criv_param());
  const float pen = float(S.des()) / float(P->penetrate_param());
  // Average damage of one hit, critical hits included. With crit 0.5, critv 2, pen 0.25, attack
  // 500 and def 200 this is 1.5 * (500 - 150) = 525.
  const float hit = (1.0f + crit * (critv - 1.0f)) * (float(S.atk()) - (1.0f - pen) * float(def));
  // HP and attack cross over: HP comes from S's attack, attack from S's HP. For hit 525, damaddr
  // 1000, skdam 1 and killc 10, HP is 1.1 * 10 * 525 = 5775.
  r->set_hp(RoundHalfEvenToInt((1.0f + float(S.damaddr()) * 0.0001f) * C.skdam() * C.killc() * hit));
  // Uses S's unscaled def, unlike the hit above. HP 5000, behitc 10, def 300 and resist 0.8 give
  // (500 + 300) / 0.8 = 1000.
  r->set_atk(RoundHalfEvenToInt((float(S.hp()) / C.behitc() + float(S.def())) / resist));
  return r;
}

const NPCRoleConf::NPCRow* NPCRoleConf::GetRoleAttrCalc(int32_t idx, int32_t lvl) const {
  // With no groups loaded the answer is a silent null; only an idx missing from loaded groups is
  // logged.
  if (mapNPCAttr.empty()) return nullptr;
  auto g = mapNPCAttr.find(idx);
  if (g == mapNPCAttr.end()) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "GetRoleAttrCalc idx Not Found:" + std::to_string(idx));
    return nullptr;
  }
  return g->second.GetAttrRef(lvl);
}
