/*
 * Groups the attribute rows of the skill table by skill idx and answers lookups over it and five
 * further tables. SetAttrConf builds the groups as raw pointers into the table it keeps, so table
 * and groups must change together. GetSkillAttr adds the matching star row to a neutral base row
 * made in the constructor and hands out a copy of its own. The other tables are searched row by
 * row on each call, and their lookups return pointers that last only as long as the table is held.
 */
#include "actor/skill/SkillConfMgr.h"

#include <algorithm>
#include <string>

#include "core/ConfTextRows.h"
#include "core/LogMgr.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"

SkillConfMgr::SkillConfMgr() {
  // The neutral row: dam is 1 and the other fields keep their defaults. GetSkillAttr dereferences
  // it without a check, so it must exist before the first lookup.
  auto zero = std::make_shared<AttrRow>();
  zero->set_dam(1.0f);
  mZeroAttr = std::move(zero);
  if (std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("SkillHighRank"))
    lstSkHighRank = ParseHighRankText(*text);
}

std::vector<SkillConfMgr::SkillHighRankConf> SkillConfMgr::ParseHighRankText(std::string_view text) {
  std::vector<SkillHighRankConf> out;
  ConfTextRows::ForEachRow(text, 3, [&](const std::vector<std::string_view>& c) {
    out.push_back({ConfTextRows::IntOrZero(c[0]), ConfTextRows::IntOrZero(c[1]), ConfTextRows::IntOrZero(c[2])});
  });
  return out;
}

void SkillConfMgr::SetAttrConf(std::shared_ptr<const Config::AbilityAttr> conf) {
  mAbilityAttr = std::move(conf);
  // The groups still point at rows of the previous table, which may be freed by now, so they are
  // dropped before anything reads them, also when the new table is null.
  mapAttr.clear();
  if (!mAbilityAttr) return;
  int32_t prev = 0;
  SkillAttrForIdx* cur = nullptr;
  for (const AttrRow& r : mAbilityAttr->item()) {
    // Consecutive rows of one idx reuse cur and skip the map search; map nodes stay in place, so
    // cur remains valid as groups are added. For the idx sequence 5, 5, 7, 5 the fourth row finds
    // group 5 already there, logs the warning and joins it.
    if (!cur || r.idx() != prev) {
      auto [it, fresh] = mapAttr.try_emplace(r.idx());
      if (!fresh)
        LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "AbilityAttr idx repeated after other rows:" + std::to_string(r.idx()));
      it->second.idx = r.idx();
      cur = &it->second;
      prev = r.idx();
    }
    (r.lvl() != 0 ? cur->lstLvl : cur->lstStar).push_back(&r);
  }
}

// Without a table the shared neutral row is returned, and it does not carry the idx, lvl and star
// asked for. With a table the caller gets a fresh row that does, even when no star row matches.
// Level rows play no part here.
SkillConfMgr::AttrPtr SkillConfMgr::GetSkillAttr(int32_t idx, int32_t lvl, int32_t star) const {
  if (!mAbilityAttr) return mZeroAttr;
  auto r = std::make_shared<AttrRow>(*mZeroAttr);
  r->set_idx(idx);
  r->set_lvl(lvl);
  r->set_star(star);
  const AttrRow* s = GetStarAttr(idx, star);
  if (!s) {
    r->set_dam(1.0f);
    return r;
  }
  // Damage grows linearly with the level and replaces the neutral 1 instead of adding to it: dam
  // 1.5 with dammul 0.1 at level 10 gives 2.5.
  r->set_dam(s->dam() + s->dammul() * float(lvl));
  r->set_atk(mZeroAttr->atk() + s->atk());
  r->set_def(mZeroAttr->def() + s->def());
  r->set_crir(mZeroAttr->crir() + s->crir());
  r->set_criv(mZeroAttr->criv() + s->criv());
  r->set_des(mZeroAttr->des() + s->des());
  r->set_atk_ch(mZeroAttr->atk_ch() + s->atk_ch());
  r->set_def_ch(mZeroAttr->def_ch() + s->def_ch());
  r->set_crir_ch(mZeroAttr->crir_ch() + s->crir_ch());
  r->set_criv_ch(mZeroAttr->criv_ch() + s->criv_ch());
  r->set_des_ch(mZeroAttr->des_ch() + s->des_ch());
  r->set_dam_ch(mZeroAttr->dam_ch() + s->dam_ch());
  r->set_cddec(mZeroAttr->cddec() + s->cddec());
  r->set_ustatehit(s->ustatehit());
  r->set_ustateact(s->ustateact());
  return r;
}

// The first row of that star in table order wins. The pointer belongs to the current table and
// must not be kept across SetAttrConf.
const SkillConfMgr::AttrRow* SkillConfMgr::GetStarAttr(int32_t idx, int32_t star) const {
  auto it = mapAttr.find(idx);
  if (!mAbilityAttr || it == mapAttr.end()) return nullptr;
  for (const AttrRow* r : it->second.lstStar)
    if (r->star() == star) return r;
  return nullptr;
}

// Finds the first neighbouring pair of level rows that encloses lvl, which relies on the table
// listing them in ascending order. With levels 1, 10, 20, level 10 gives the pair 1 and 10, while
// level 25 leaves both null, as does a skill with fewer than two level rows. Only an idx without
// any group is logged.
void SkillConfMgr::GetLevelAttrForInterpolation(int32_t idx, int32_t lvl, const AttrRow*& lower,
                                                const AttrRow*& upper) const {
  lower = upper = nullptr;
  auto it = mapAttr.find(idx);
  if (it == mapAttr.end()) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(942) + std::to_string(idx));
    return;
  }
  const auto& l = it->second.lstLvl;
  for (size_t i = 0; i + 1 < l.size(); ++i) {
    if (l[i]->lvl() <= lvl && lvl <= l[i + 1]->lvl()) {
      lower = l[i];
      upper = l[i + 1];
      return;
    }
  }
}

std::string SkillConfMgr::GetStarAttrDesc(int32_t idx, int32_t dest_star) const {
  const AttrRow* r = GetStarAttr(idx, dest_star);
  return r ? r->upstardesc() : std::string();
}

int32_t SkillConfMgr::GetMaxStar(int32_t idx) const {
  if (!mAbilityAttr) return 0;
  int32_t best = 0;
  for (const AttrRow& r : mAbilityAttr->item())
    if (r.idx() == idx) best = std::max(best, r.star());
  return best;
}

const Config::AbilityDetail::Item* SkillConfMgr::GetSkillDetailConf(int32_t index) const {
  if (!mAbilityDetail) return nullptr;
  for (const auto& r : mAbilityDetail->item())
    if (r.idx() == index) return &r;
  return nullptr;
}

const Config::AbilityChainCD::Item* SkillConfMgr::GetChainCDConf(int32_t subtype, int32_t len) const {
  if (!mChainCD) return nullptr;
  for (const auto& r : mChainCD->item())
    if (r.type() == subtype && r.len() == len) return &r;
  return nullptr;
}

const Config::AbilityChip::Item* SkillConfMgr::GetUpStarConf(int32_t star) const {
  if (!mUpStarConf) return nullptr;
  for (const auto& r : mUpStarConf->item())
    if (r.star() == star) return &r;
  return nullptr;
}

const Config::AbilityUpgrade::Item* SkillConfMgr::GetAbilityUpgrade(int32_t idx) const {
  if (!mAbilityUpg) return nullptr;
  for (const auto& r : mAbilityUpg->item())
    if (r.idx() == idx) return &r;
  return nullptr;
}

const Config::AbilityCost::Item* SkillConfMgr::GetAbilityUpgradeCost(int32_t nSkUpgType, int32_t lvl) const {
  if (!mAbilityCost) return nullptr;
  for (const auto& r : mAbilityCost->item())
    if (r.idx() == nSkUpgType && r.lvl() == lvl) return &r;
  return nullptr;
}

const SkillConfMgr::SkillHighRankConf* SkillConfMgr::GetHighRankSkByIdx(int32_t idx) const {
  for (const auto& e : lstSkHighRank)
    if (e.idx == idx) return &e;
  return nullptr;
}

const SkillConfMgr::SkillHighRankConf* SkillConfMgr::GetHighRankSkByQuest(int32_t cls, int32_t qst) const {
  for (const auto& e : lstSkHighRank)
    if (e.cls == cls && e.quest == qst) return &e;
  return nullptr;
}

SkillConfMgr::AttrRow SkillConfMgr::CloneAttr(const AttrRow& row) {
  AttrRow r(row);
  r.clear_upstardesc();
  r.clear_upstardesctotal();
  return r;
}

// The step per level is a whole number cut toward zero, so values between the ends can lie below a
// straight line: 10 to 25 over levels 1 to 11 has step 1 and gives 15 at level 6. The early return
// for lvlmax is what makes the upper end exactly 25. The 64-bit arithmetic keeps the differences
// from overflowing.
int32_t SkillConfMgr::AttrLerp(int32_t vmin, int32_t vmax, int32_t lvlmin, int32_t lvlmax, int32_t lvl) {
  if (lvl == lvlmin || lvlmax == lvlmin) return vmin;
  if (lvl == lvlmax) return vmax;
  const int64_t step = (int64_t(vmax) - vmin) / (int64_t(lvlmax) - lvlmin);
  return int32_t(vmin + step * (int64_t(lvl) - lvlmin));
}

// Keeps the fraction: 10 to 25 over levels 1 to 11 gives 17.5 at level 6. Equal end levels return
// vmin before the division by their difference.
float SkillConfMgr::AttrLerp(float vmin, float vmax, int32_t lvlmin, int32_t lvlmax, int32_t lvl) {
  if (lvl == lvlmin || lvlmax == lvlmin) return vmin;
  if (lvl == lvlmax) return vmax;
  return (vmax - vmin) / float(lvlmax - lvlmin) * float(lvl - lvlmin) + vmin;
}
