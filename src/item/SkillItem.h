#pragma once
// Skills, pets and mounts as items: the ability attribute row of (index, level, star) and the
// detail row of the index, the chains that starting the skill mutes, the slots a skill fits,
// its icon, descriptions and unit-state entries. The rows come from the skill tables through
// the hooks below (set by the process wiring; without them a skill has no rows). Lookups on
// missing rows give empty results, never errors. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cfg/AbilityAttr.pb.h"
#include "Cfg/AbilityDetail.pb.h"
#include "item/Item.h"

class SkillItem : public Item {
 public:
  using AttrRow = std::shared_ptr<const Config::AbilityAttr::Item>;
  using DetailRow = std::shared_ptr<const Config::AbilityDetail::Item>;

  // A battle skill chain that starting this skill mutes, and for how long (seconds).
  struct SkillMute {
    int32_t nChain = 0;
    float fLen = 0;
    bool operator==(const SkillMute&) const = default;
  };

  // A unit-state entry of an ability row: "idx,dur,str,prob".
  struct Ustate {
    int32_t idx = 0;
    float dur = 0;
    float str = 0;
    float prob = 0;
    // None for an empty text; fewer than four parts: logged, none. A part that does not
    // read counts 0.
    static std::optional<Ustate> ParseAsNew(const std::string& s);
  };

  using Item::Item;

  // 1 without attribute row; 0 below level 1; 1 without detail row (logged once per item) or
  // with a reference of 0 or less; else the row's damage over the reference.
  float GetSkillDamageMul() const;
  bool CanEquipInField(int32_t field) const;
  static bool IsSubclassFitField(int32_t nSubclass, int32_t field);
  static int32_t FieldToChainIndex(int32_t nField);
  // The first source of the combine rule that makes this skill; 0 without one.
  int32_t GetCombineItemIdx() const;
  // A row-less copy: the attribute row copied, the same detail row, a record of index and
  // level only, the mute chains rebuilt.
  static std::shared_ptr<SkillItem> Duplicate(const SkillItem& dupfrom);
  void RefreshMuteSkillChainList();
  // Filled on first use.
  const std::string& IconName();
  static std::string ProToIconName(const Config::ItemBase::Item* pro);
  void GetSpecialAndDescText(std::string& sSpec, std::string& sDesc) const;
  std::string Desc() const;
  int32_t DisplayLvl() const { return src.lvl(); }
  // The desc part with "|" as line breaks and "#dam#" as the row's damage in percent (0
  // without attribute row).
  std::string GetDescWithDamage() const;
  std::optional<Ustate> GetHitUstate(int32_t index) const;
  std::optional<Ustate> GetActUstate(int32_t index) const;

  // The skill tables as the factory asks them: the attribute row of (idx, lvl, star) and the
  // detail row of idx, none when missing. Set by the process wiring.
  static inline std::function<AttrRow(int32_t, int32_t, int32_t)> fnGetSkillAttr;
  static inline std::function<DetailRow(int32_t)> fnGetSkillDetailConf;

  AttrRow skattr;
  DetailRow skdetail;
  std::vector<SkillMute> arMute;
  std::string sIconNameCached;

 private:
  mutable bool bNoDetailLogged = false;
};

class PetItem : public SkillItem {
 public:
  using SkillItem::SkillItem;
};

class RideItem : public SkillItem {
 public:
  using SkillItem::SkillItem;
};
