#pragma once
// Holder of the skill ability tables (attributes per star and level, details, chain cooldowns,
// star-up, learning and level costs) and of the local "SkillHighRank" list, read at creation.
// Each delivered table replaces the previous one; lookups answer none for an absent row, and
// the attribute lookup always answers a row. Held rows: shared ownership where kept (a skill's
// detail row shares its table, SkillItem::DetailRow; its attribute row is a copy); the other
// lookups are read within the caller's call and looked up again by key. Process-wide, main
// thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <string_view>

#include "Cfg/AbilityAttr.pb.h"
#include "Cfg/AbilityChainCD.pb.h"
#include "Cfg/AbilityChip.pb.h"
#include "Cfg/AbilityCost.pb.h"
#include "Cfg/AbilityDetail.pb.h"
#include "Cfg/AbilityUpgrade.pb.h"
#include "core/Singleton.h"

class SkillConfMgr : public Singleton<SkillConfMgr> {
 public:
  using AttrRow = Config::AbilityAttr::Item;
  using AttrPtr = std::shared_ptr<const AttrRow>;

  // The rows of one skill idx, star rows (lvl 0) and level rows apart, in table order.
  struct SkillAttrForIdx {
    int32_t idx = 0;
    std::vector<const AttrRow*> lstStar;
    std::vector<const AttrRow*> lstLvl;
  };

  // A skill that opens only after a quest of its class.
  struct SkillHighRankConf {
    int32_t idx = 0;
    int32_t cls = 0;
    int32_t quest = 0;
  };

  SkillConfMgr();
  // Lines after one header, columns idx, cls, quest (0 when not a number); lines of fewer
  // than 3 columns are skipped.
  static std::vector<SkillHighRankConf> ParseHighRankText(std::string_view text);

  // Keeps the table and regroups it by idx. An idx that comes back after other rows joins
  // its first group, logged, so that its first star row still wins.
  void SetAttrConf(std::shared_ptr<const Config::AbilityAttr> conf);

  AttrPtr GetSkillAttr(int32_t idx, int32_t lvl, int32_t star) const;
  const AttrRow* GetStarAttr(int32_t idx, int32_t star) const;
  void GetLevelAttrForInterpolation(int32_t idx, int32_t lvl, const AttrRow*& lower, const AttrRow*& upper) const;
  std::string GetStarAttrDesc(int32_t idx, int32_t dest_star) const;
  int32_t GetMaxStar(int32_t idx) const;
  const Config::AbilityDetail::Item* GetSkillDetailConf(int32_t index) const;
  const Config::AbilityChainCD::Item* GetChainCDConf(int32_t subtype, int32_t len) const;
  const Config::AbilityChip::Item* GetUpStarConf(int32_t star) const;
  const Config::AbilityUpgrade::Item* GetAbilityUpgrade(int32_t idx) const;
  const Config::AbilityCost::Item* GetAbilityUpgradeCost(int32_t nSkUpgType, int32_t lvl) const;
  const SkillHighRankConf* GetHighRankSkByIdx(int32_t idx) const;
  const SkillHighRankConf* GetHighRankSkByQuest(int32_t cls, int32_t qst) const;
  // All six server tables have arrived (an empty one counts).
  bool data_complete() const {
    return mAbilityAttr && mAbilityDetail && mUpStarConf && mChainCD && mAbilityUpg && mAbilityCost;
  }

  static AttrRow CloneAttr(const AttrRow& row);
  static int32_t AttrLerp(int32_t vmin, int32_t vmax, int32_t lvlmin, int32_t lvlmax, int32_t lvl);
  static float AttrLerp(float vmin, float vmax, int32_t lvlmin, int32_t lvlmax, int32_t lvl);

  std::shared_ptr<const Config::AbilityAttr> mAbilityAttr;
  std::shared_ptr<const Config::AbilityDetail> mAbilityDetail;
  std::shared_ptr<const Config::AbilityChip> mUpStarConf;
  std::shared_ptr<const Config::AbilityChainCD> mChainCD;
  std::shared_ptr<const Config::AbilityUpgrade> mAbilityUpg;
  std::shared_ptr<const Config::AbilityCost> mAbilityCost;
  std::map<int32_t, SkillAttrForIdx> mapAttr;
  AttrPtr mZeroAttr;
  std::vector<SkillHighRankConf> lstSkHighRank;
};
