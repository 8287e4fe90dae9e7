#pragma once
// Holder of the combat-power weights: a default set and one set per class 101 … 104 built
// over it, and the combat power of attribute rows weighed by them (single-precision sums,
// halves rounded to even). Before a table arrives every weight is 0. The NPC level multipliers
// come from the local text "NPCSkCombat", read at creation. Held rows: none; each weighing
// reads the weights of its moment. Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Cfg/ItemAttr.pb.h"
#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleCombat.pb.h"
#include "core/Singleton.h"

class CombatConfMgr : public Singleton<CombatConfMgr> {
 public:
  struct CombatMul {
    int32_t cls = 0;
    float atk = 0, def = 0, hp = 0, crir = 0, criv = 0, des = 0, damaddr = 0, damresist = 0, dodge = 0, atkdev = 0;
  };

  CombatConfMgr();
  // One float per line from the first (0 when not a number); entry k is line k.
  static std::vector<float> ParseNPCCombatText(std::string_view text);

  void SetConf(std::shared_ptr<const Config::RoleCombat> conf);
  int32_t GetCombatForItemAttr(int32_t cls, const Config::ItemAttr::Item* attr) const;
  int32_t GetCombatForRoleAttr(const Config::RoleAttr::Item* attr, int32_t lvl) const;
  bool data_complete() const { return mConf != nullptr; }
  const std::shared_ptr<const Config::RoleCombat>& Conf() const { return mConf; }

  std::vector<float> lstNPCCombatMul;
  std::shared_ptr<const Config::RoleCombat> mConf;
  CombatMul mCombatDefault, mCombat101, mCombat102, mCombat103, mCombat104;

 private:
  const CombatMul& SetOf(int32_t cls) const;
};
