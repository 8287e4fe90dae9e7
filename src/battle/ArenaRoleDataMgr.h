#pragma once
// The arena robots: a robot's role record built from its rank, attributes interpolated between
// the configured ranks of "ArenaRoleAttr" and skills drawn by weight from the per-class pools
// of "ArenaRandSkill" (the pools need the item table). Process-wide, loaded at first use;
// main thread only. A robot asked for without any attribute rows is refused, not made up.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Def/Role.pb.h"
#include "Def/RoleTip.pb.h"
#include "core/Singleton.h"

class ArenaRoleDataMgr : public Singleton<ArenaRoleDataMgr> {
 public:
  struct RoleAttrForRank {
    int32_t rank = 0, lvl = 0, hp = 0, att = 0, def = 0, crir = 0, des = 0, combat = 0, skstar = 0, sklvl = 0,
            skchain1count = 0, skchain2count = 0;
  };
  struct RandomSkillAndWeight {
    int32_t skidx = 0;
    float weight = 0;
  };
  struct SkillPool {
    int32_t rolecls = 0;
    int32_t itemsubcls = 0;
    std::vector<RandomSkillAndWeight> lstWeights;
    SkillPool Duplicate() const { return *this; }
    // A weighted draw with the engine's global generator, removed from this pool; an empty
    // entry (id 0) and nothing removed when the weights do not add up above 0.
    RandomSkillAndWeight GetRandomAndRemove();
  };

  static constexpr int32_t ROLE_BOT = 1;
  static constexpr int32_t kTipRankMax = 1000;

  ArenaRoleDataMgr();

  // The robot whose role id is `id` (its rank `id` - BotID); none without attribute rows.
  std::optional<Def::Role> GetRoleForArena(int64_t id);
  // The robot's card for rank lists (rank clamped to 1..1000).
  Def::RoleTip GetRoleTip(int64_t id);

  // Read again from the configuration texts; a missing text leaves its list empty.
  void LoadAttr();
  void LoadSk();

  // The rank of a robot id, kept within 1..INT32_MAX whatever the id.
  static int32_t RankOf(int64_t id);
  static int32_t _IntLerp(int32_t min, int32_t max, double interp);
  std::string _GetName(int32_t nRank) const;
  int32_t _GetClass(int32_t nRank) const;
  std::optional<RoleAttrForRank> _GetAttr(int32_t nRank) const;
  std::vector<Def::Item> _GetSkList(int32_t cls, const RoleAttrForRank& attr) const;
  const SkillPool* _GetSkPool(int32_t cls, int32_t itsubcls) const;

  std::vector<RoleAttrForRank> lstAttr;
  std::vector<SkillPool> lstSkPool;

 private:
  void _ParseAttr(std::string_view text);
  void _ParseSk(std::string_view text);
  // The pools were read before the item table came: read again once it is there.
  bool bPoolsWithoutItems = false;
};
