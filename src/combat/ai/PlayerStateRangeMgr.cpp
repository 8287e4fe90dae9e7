/*
 * Looks reaches up by act group and act id, with configured rows taking precedence over derived
 * ones. The list keeps each record, while the map holds the first of a key, which is what lookups
 * return.
 */
#include "combat/ai/PlayerStateRangeMgr.h"

#include <string>

#include "core/ConfTextRows.h"
#include "actor/skill/SkillConfMgr.h"
#include "core/GameUtils.h"
#include "data/ConfigMgr.h"

PlayerStateRangeMgr::PlayerStateRangeMgr() {
  if (std::optional<std::string> text = ConfigMgr::Instance().GetConfigString(CONF_FILE)) _InitData(*text);
}

PlayerStateRangeMgr::RangePtr PlayerStateRangeMgr::GetRangeForPlayer(int nAct, int nState) {
  if (auto it = mapFirst.find({nAct, nState}); it != mapFirst.end()) return it->second;
  auto psr = std::make_shared<const PlayerStateRange>(nAct, nState);
  lstRange.push_back(psr);
  mapFirst.emplace(std::pair{nAct, nState}, psr);
  return psr;
}

void PlayerStateRangeMgr::_InitData(std::string_view text) {
  lstRange.clear();
  mapFirst.clear();
  // The row reader skips one header line; this text has two.
  const size_t eol = text.find('\n');
  text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
  ConfTextRows::ForEachRow(text, 8, [this](const std::vector<std::string_view>& c) {
    int32_t idx = 0;
    if (!GameUtils::TryParseInt(c[0], idx)) return;
    const Config::AbilityDetail::Item* detail = SkillConfMgr::Instance().GetSkillDetailConf(idx);
    if (!detail) return;
    // The constructor derives the record from the act first; the row then overwrites the reach,
    // weight and flags, while conf and fSwitchMoveFrame stay as derived.
    auto psr = std::make_shared<PlayerStateRange>(ConfTextRows::IntOrZero(c[2]), detail->act_id());
    const std::vector<std::string> inner = GameUtils::StringSplit(c[3], ",");
    // "1,3" gives inner reach 1 and reach 3; without exactly two parts both are 0, and a zero fRx
    // contains no position.
    psr->fInnerX = inner.size() == 2 ? ConfTextRows::FloatOrZero(inner[0]) : 0.0f;
    psr->fRx = inner.size() == 2 ? ConfTextRows::FloatOrZero(inner[1]) : 0.0f;
    psr->fRz = ConfTextRows::FloatOrZero(c[4]);
    psr->fWeight = ConfTextRows::FloatOrZero(c[5]);
    psr->bShoot = c[6] == "1";
    psr->bBati = c[7] == "1";
    lstRange.push_back(psr);
    mapFirst.emplace(std::pair{psr->nAct, psr->nState}, psr);
  });
}
