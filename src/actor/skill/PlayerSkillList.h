#pragma once
// A character's skills: the skill items in use (one per item idx, in arrival order) and the
// further copies of an idx already held. Answers the chain builder, the forms and the
// attribute rebuild by slot field. Items that are not skills are refused (logged). Owned by
// its character, main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "actor/PlayerBattleAttr.h"
#include "item/Item.h"
#include "item/SkillItem.h"

class PlayerSkillList {
 public:
  using SkillPtr = std::shared_ptr<SkillItem>;

  PlayerSkillList() = default;
  ~PlayerSkillList();  // Lua's handle on the list reads as gone
  PlayerSkillList(const PlayerSkillList&) = delete;
  PlayerSkillList& operator=(const PlayerSkillList&) = delete;

  // Replaces the skill of the same id, or keeps it as a redundant copy (answer false) when
  // another skill of its idx is in use.
  bool AddUpdate(const ItemPtr& sk, bool bNotify);
  void DelItem(const ItemPtr& skit);
  SkillPtr FindById(int64_t id) const;
  SkillPtr FindByIndex(int32_t idx) const;
  SkillPtr FindByField(int32_t f) const;
  SkillPtr GetRedundantSkillByID(int64_t id) const;
  SkillPtr GetRedundantSkill(int32_t idx) const;
  bool IsRedundantSkill(const ItemPtr& skit) const;

  // The first skill armed in each field of [nStart, nEnd); an empty field gives an empty
  // entry unless bSkipNull.
  std::vector<SkillPtr> _GetSkillsInField(int32_t nStart, int32_t nEnd, bool bSkipNull) const;
  std::vector<SkillPtr> GetAttackSkills(bool bSkipNull) const { return _GetSkillsInField(6301, 6306, bSkipNull); }
  std::vector<SkillPtr> GetCombinable1Skills(bool bSkipNull) const { return _GetSkillsInField(6311, 6316, bSkipNull); }
  std::vector<SkillPtr> GetCombinable2Skills(bool bSkipNull) const { return _GetSkillsInField(6321, 6326, bSkipNull); }
  std::vector<SkillPtr> GetUltraSkills(bool bSkipNull) const { return _GetSkillsInField(7401, 7404, bSkipNull); }
  SkillPtr GetCombinable1_1Skills() const { return FindByField(6311); }
  SkillPtr GetCombinable1_2Skills() const { return FindByField(6312); }
  SkillPtr GetCombinable1_3Skills() const { return FindByField(6313); }
  SkillPtr GetCombinable2_1Skills() const { return FindByField(6321); }
  SkillPtr GetCombinable2_2Skills() const { return FindByField(6322); }
  SkillPtr GetCombinable2_3Skills() const { return FindByField(6323); }
  SkillPtr GetUltra_1Skills() const { return FindByField(7401); }
  SkillPtr GetUltra_2Skills() const { return FindByField(7402); }
  SkillPtr GetUltra_3Skills() const { return FindByField(7403); }
  SkillPtr GetHelpSkill() const { return FindByField(6100); }
  SkillPtr GetBurstSkill() const { return FindByField(6101); }
  // Skills of that base subclass, and of that slot unless field is -1.
  std::vector<SkillPtr> GetSkillsOfFieldAndSubClass(int32_t field, int32_t subcls) const;

  PlayerSkillChainAttr CalcSkillChainAttr_Combo1() const {
    return _CalcSkillChainAttr(_GetSkillsInField(6311, 6316, true));
  }
  PlayerSkillChainAttr CalcSkillChainAttr_Combo2() const {
    return _CalcSkillChainAttr(_GetSkillsInField(6321, 6326, true));
  }
  static PlayerSkillChainAttr _CalcSkillChainAttr(const std::vector<SkillPtr>& list);
  void RecycleRedundantSkills() {}
  void Clear() {
    lstSkills.clear();
    lstSkillsRedundant.clear();
  }

  std::vector<SkillPtr> lstSkills;
  std::vector<SkillPtr> lstSkillsRedundant;
};
