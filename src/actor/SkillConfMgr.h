#pragma once
// Holder of the skill ability tables (attributes per star and level, details, chain cooldowns)
// and their lookups. Each delivered table replaces the previous one; lookups answer none for an
// absent row, and the attribute lookup always answers a row. Process-wide, main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Cfg/AbilityAttr.pb.h"
#include "Cfg/AbilityChainCD.pb.h"
#include "Cfg/AbilityDetail.pb.h"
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

  SkillConfMgr();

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

  static AttrRow CloneAttr(const AttrRow& row);
  static int32_t AttrLerp(int32_t vmin, int32_t vmax, int32_t lvlmin, int32_t lvlmax, int32_t lvl);
  static float AttrLerp(float vmin, float vmax, int32_t lvlmin, int32_t lvlmax, int32_t lvl);

  std::shared_ptr<const Config::AbilityAttr> mAbilityAttr;
  std::shared_ptr<const Config::AbilityDetail> mAbilityDetail;
  std::shared_ptr<const Config::AbilityChainCD> mChainCD;
  std::map<int32_t, SkillAttrForIdx> mapAttr;
  AttrPtr mZeroAttr;
};
