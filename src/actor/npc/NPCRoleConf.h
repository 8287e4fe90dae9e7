#pragma once
// Holder of the NPC rows and the fighters' gear rows, the standard attribute sets (by
// reference and level) and the NPC attribute factors (by type and level), and the NPC
// attributes derived from them with the battle parameters. Rows handed out are new copies; the tables are never changed.
// Held rows: an NPC keeps copies of its rows, taken at its spawn; the other lookups are read
// within the caller's call and looked up again by key. A later run of an
// idx already grouped is logged and dropped (the first run wins). Lookup failures and unusable
// divisors are logged as errors and give none. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/RoleNPCP.pb.h"
#include "Def/Role.pb.h"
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

  // First row of the index, or none (also before the table).
  const Config::RoleNPC::Item* Find(int32_t idx) const;
  const Config::RoleNPCP::Item* FindNPCP(int32_t idx) const;
  // The NPC attribute type of a scene NPC entry (anything with attr() and attrref()): the
  // entry's, else the row's, else the row's idx; and its reference, 1 when the entry gives 0.
  template <class Entry>
  static int32_t GetAttrIdx(const Entry& entry, const Config::RoleNPC::Item& row) {
    if (entry.attr() != 0) return entry.attr();
    return row.attr() != 0 ? row.attr() : row.idx();
  }
  template <class Entry>
  static float GetAttrRefIdx(const Entry& entry, const Config::RoleNPC::Item&) {
    return entry.attrref() == 0 ? 1.0f : float(entry.attrref());
  }
  static StPtr RoleAttrClone(const StRow& row);
  // True for a row's model text that may be joined onto "NPC/": not empty, no path separator,
  // no "..", no control character.
  static bool IsSafeModelName(std::string_view sModel);
  // Copies an attribute row into a role record: hp, atk, def, crir, criv and des, and with
  // bAll also damaddr and damresist.
  static void CopyRoleAttr(Def::RoleAttr& to, const StRow& from, bool bAll);
  // Both NPC tables present and both attribute indexes hold a group.
  bool data_complete() const { return mNPCTypes && mNPCP && !mapStAttr.empty() && !mapNPCAttr.empty(); }

  void SetRoleAttr(std::shared_ptr<const Config::RoleAttr> conf);
  void SetRoleAttrCalc(std::shared_ptr<const Config::RoleAttrCalc> conf);

  StPtr GetAttr(int32_t attrtp, float attrref, float lvl) const;
  StPtr GetAttrNoRef(int32_t attrtp, float lvl) const { return GetAttr(attrtp, 1.0f, lvl); }
  StPtr GetAttrRefOnly(float attrref, float lvl) const;
  const NPCRow* GetRoleAttrCalc(int32_t idx, int32_t lvl) const;

  // low at lowlvl, high at highlvl, else low + round((lvl − lowlvl) × (high − low) / (highlvl − lowlvl)).
  static int32_t AttrLerp(int32_t low, int32_t high, float lowlvl, float highlvl, float lvl);

  std::shared_ptr<const Config::RoleNPC> mNPCTypes;
  std::shared_ptr<const Config::RoleNPCP> mNPCP;
  std::shared_ptr<const Config::RoleAttr> mRoleAttr;
  std::shared_ptr<const Config::RoleAttrCalc> mRoleAttrCalc;
  std::map<int32_t, AttrStGroup> mapStAttr;
  std::map<int32_t, AttrNPCGroup> mapNPCAttr;

 private:
  StPtr _NPCAttrCalc(const StRow& S, const NPCRow& C) const;
};
