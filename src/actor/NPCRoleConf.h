#pragma once
// Holder of the standard attribute sets (by reference and level) and the NPC attribute
// factors (by type and level), and the NPC attributes derived from them with the battle
// parameters. Rows handed out are new copies; the tables are never changed. A later run of an
// idx already grouped is logged and dropped (the first run wins). Lookup failures and unusable
// divisors are logged as errors and give none. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "core/Singleton.h"

class NPCRoleConf : public Singleton<NPCRoleConf> {
 public:
  using StRow = Config::RoleAttr::Item;
  using NPCRow = Config::RoleAttrCalc::Item;
  using StPtr = std::shared_ptr<StRow>;
  static constexpr float DEF_REF = 0.6f;

  struct AttrStGroup {
    int32_t idx = 0;
    std::vector<const StRow*> lst;
    StPtr GetAttr(float lvl) const;
  };
  struct AttrNPCGroup {
    int32_t idx = 0;
    std::vector<const NPCRow*> lst;
    const NPCRow* GetAttrRef(int32_t lvl) const;
  };

  void SetRoleAttr(std::shared_ptr<const Config::RoleAttr> conf);
  void SetRoleAttrCalc(std::shared_ptr<const Config::RoleAttrCalc> conf);

  StPtr GetAttr(int32_t attrtp, float attrref, float lvl) const;
  StPtr GetAttrNoRef(int32_t attrtp, float lvl) const { return GetAttr(attrtp, 1.0f, lvl); }
  StPtr GetAttrRefOnly(float attrref, float lvl) const;
  const NPCRow* GetRoleAttrCalc(int32_t idx, int32_t lvl) const;

  // low at lowlvl, high at highlvl, else low + round((lvl − lowlvl) × (high − low) / (highlvl − lowlvl)).
  static int32_t AttrLerp(int32_t low, int32_t high, float lowlvl, float highlvl, float lvl);

  std::shared_ptr<const Config::RoleAttr> mRoleAttr;
  std::shared_ptr<const Config::RoleAttrCalc> mRoleAttrCalc;
  std::map<int32_t, AttrStGroup> mapStAttr;
  std::map<int32_t, AttrNPCGroup> mapNPCAttr;

 private:
  StPtr _NPCAttrCalc(const StRow& S, const NPCRow& C) const;
};
