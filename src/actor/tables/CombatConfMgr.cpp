/*
 * Turns attribute rows into one combat-power number by multiplying each attribute by a weight and
 * adding up. SetConf fills the default weights from the rows of class 0, then lays each class's
 * own rows over a copy of them, so a class needs rows only where it differs. Item rows are weighed
 * by the set SetOf picks; role rows use the default set and are then scaled by a per-level factor
 * from the local text.
 */
#include "actor/tables/CombatConfMgr.h"

#include <ranges>
#include <set>
#include <string>

#include "actor/RoleMath.h"
#include "core/GameUtils.h"
#include "data/ConfigMgr.h"

namespace {

// The first row of each attribute code of one class replaces that code's weight.
void Overlay(CombatConfMgr::CombatMul& w, const Config::RoleCombat& t, int32_t cls) {
  // Holds the codes already met for this class, so table order decides between duplicates. A code
  // without a row keeps the weight w came in with.
  std::set<int32_t> seen;
  for (const auto& r : t.item()) {
    if (r.cls() != cls || !seen.insert(r.idx()).second) continue;
    const float c = r.coef();
    switch (r.idx()) {
      case 1: w.hp = c; break;
      case 2: w.atk = c; break;
      case 3: w.def = c; break;
      case 4: w.atkdev = c; break;
      case 5: w.dodge = c; break;
      case 6: w.crir = c; break;
      case 7: w.criv = c; break;
      case 8: w.des = c; break;
      case 9: w.damaddr = c; break;
      case 10: w.damresist = c; break;
      default: break;
    }
  }
}

}  // namespace

CombatConfMgr::CombatConfMgr() {
  if (std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("NPCSkCombat"))
    lstNPCCombatMul = ParseNPCCombatText(*text);
}

// A line that fails to parse still pushes an entry, because the level is the index: skipping it
// would shift the levels after it.
std::vector<float> CombatConfMgr::ParseNPCCombatText(std::string_view text) {
  std::vector<float> out;
  for (auto part : std::views::split(text, '\n')) {
    std::string_view line(part.begin(), part.end());
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    float v = 0;
    out.push_back(GameUtils::TryParseFloat(line, v) ? v : 0.0f);
  }
  return out;
}

void CombatConfMgr::SetConf(std::shared_ptr<const Config::RoleCombat> conf) {
  if (!conf) return;
  mConf = std::move(conf);
  Overlay(mCombatDefault, *mConf, 0);
  CombatMul* sets[] = {&mCombat101, &mCombat102, &mCombat103, &mCombat104};
  for (int32_t i = 0; i < 4; ++i) {
    *sets[i] = mCombatDefault;
    Overlay(*sets[i], *mConf, 101 + i);
  }
}

const CombatConfMgr::CombatMul& CombatConfMgr::SetOf(int32_t cls) const {
  switch (cls) {
    case 101: return mCombat101;
    case 102: return mCombat102;
    case 103: return mCombat103;
    case 104: return mCombat104;
    default: return mCombatDefault;
  }
}

int32_t CombatConfMgr::GetCombatForItemAttr(int32_t cls, const Config::ItemAttr::Item* a) const {
  if (!a) return 0;
  const CombatMul& w = SetOf(cls);
  float s = 0.0f;
  // Single-precision sums depend on the order of addition, so reordering these lines can change
  // the rounded result.
  s += w.atk * float(a->atk());
  s += w.def * float(a->def());
  s += w.hp * float(a->hp());
  s += w.crir * float(a->crir());
  s += w.criv * float(a->criv());
  s += w.des * float(a->des());
  s += w.damaddr * float(a->damaddr());
  s += w.damresist * float(a->damresist());
  s += w.atkdev * float(a->atkdev());
  s += w.dodge * float(a->dodge());
  return RoundHalfEvenToInt(s);
}

int32_t CombatConfMgr::GetCombatForRoleAttr(const Config::RoleAttr::Item* r, int32_t lvl) const {
  if (!r) return 0;
  const CombatMul& w = mCombatDefault;
  float s = 0.0f;
  s += w.atk * float(r->atk());
  s += w.def * float(r->def());
  s += w.hp * float(r->hp());
  s += w.crir * float(r->crir());
  s += w.criv * float(r->criv());
  s += w.des * float(r->des());
  s += w.damaddr * float(r->damaddr());
  s += w.damresist * float(r->damresist());
  // Entry 0 is never applied, and a level outside the list gives factor 1. With an entry of 0.5, a
  // sum of 20 becomes 20 × 1.5 = 30.
  const float m = (lvl >= 1 && size_t(lvl) < lstNPCCombatMul.size()) ? 1.0f + lstNPCCombatMul[size_t(lvl)] : 1.0f;
  return RoundHalfEvenToInt(s * m);
}
