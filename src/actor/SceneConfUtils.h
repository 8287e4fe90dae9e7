#pragma once
// The scene rules read from the scene tables and the main role's counters: entries (tickets)
// left and their purchases, cooldowns, energy, entry costs and recommended combat power, stage
// and chapter locks, and the scenes that reward an item. Static, main thread only; without a
// main role every entry rule answers 0.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneNPC.pb.h"

class SceneConfUtils {
 public:
  struct SceneTicketStatus {
    int32_t nMaxBuy = 0;
    int32_t nCurBuy = 0;
    int32_t nCurBuyCost = 0;
    int32_t nBuyAddTicket = 0;
    int32_t nMaxFreeTicket = 0;
    int32_t nRemainTicket = 0;
    int32_t nCDTime = 0;
  };

  static constexpr int32_t COUNTER_LEVEL_COOLDOWN = 2800;
  static constexpr int32_t COUNTER_LEVEL_TIMES = 17000;
  static constexpr int32_t COUNTER_LEVEL_RESET = 17100;
  static constexpr int32_t CONST_ABILITY_COMBAT_COEF = 502710;
  static constexpr int32_t CONST_LEVEL_TIMES_RESET = 505100;
  static constexpr int32_t CONST_LEVEL_COST_RESET = 505600;
  static constexpr int32_t COUNTER_LEVEL_TIMES_BEGIN = 1000000;
  static constexpr int32_t COUNTER_LEVEL_BUY_BEGIN = 2000000;
  static constexpr int32_t COUNTER_LEVEL_CD_BEGIN = 3000000;
  static constexpr int32_t ITEM_STRENGTH = 502002;
  static constexpr int32_t COUNTER_USER_PVEOPEN = 1004;
  static constexpr int32_t kFirstEliteChapter = 1101;

  // The stars of the passed-level record of a scene, none without one; assigned by the
  // process wiring (the history lives above this layer).
  static inline std::function<std::optional<int32_t>(int32_t)> fnPassedStars;

  // Entries.
  static int32_t GetSceneTypeTicketFreeTimes(int32_t ssid);
  static int32_t GetSceneTypeTicketBuyAddTimes(int32_t nSceneSubType);
  static int32_t GetSceneCurPassTimes(int32_t nSceneIdx);
  static int32_t GetSceneCurBuyTimes(int32_t nSceneIdx);
  static int32_t GetSceneCurBuyCost(int32_t nSceneIdx, int32_t nBuyCount);
  // May be negative: more passes than the allowance.
  static int32_t GetTicketRemain(int32_t nSceneIdx);
  static SceneTicketStatus GetSceneTicketStatus(int32_t nSceneIdx);
  static SceneTicketStatus GetSceneTicketStatusByCate(int32_t nSceneCate);

  // Cooldown.
  static int32_t GetSceneCDMaxBySubType(int32_t nSceneSubType);
  static int32_t GetPassStamp(int32_t nSceneIdx);
  // Seconds left; 0 or less: none.
  static int32_t GetCDTime(int32_t nSceneIdx);

  // Cost and strength.
  static int32_t GetSceneCostEnergy(const Config::SceneBase::Item& scconf);
  static std::vector<std::pair<int32_t, int32_t>> GetSceneCost(int32_t idx);
  static const Config::SceneNPC::Item* GetLastNpcOfScene(const Config::SceneBase::Item& sconf);
  static int32_t GetRecommendCombat(const Config::SceneBase::Item& sconf);
  static int32_t GetRecommandCombatByRoleLevel(int32_t attrref, int32_t lvl);
  static float NPCLevelFromSceneNPCLevel(std::string_view s);

  // Locks (true: locked). Without a row nothing is locked.
  static void CheckPVELimited(const Config::SceneBase::Item* pveconf, bool& bLimitByPrev, bool& bLimitByLvl,
                              bool& bLimitByProg);
  static bool CheckPVELimitedByPrev(const Config::SceneBase::Item* pveconf);
  static bool CheckPVELimitedByRoleLvl(const Config::SceneBase::Item* pveconf);
  static bool CheckPVELimitedByProg(const Config::SceneBase::Item* pveconf);
  static bool IsElitePVEOpened();
  static bool IsChapterOpened(int32_t chpt_idx);
  static int32_t GetPveLimitLevel(int32_t nPveID);

  // Scenes by reward item.
  static const Config::SceneBase::Item* GetPveByAwardItem(int32_t idx);
  static std::vector<const Config::SceneBase::Item*> GetPveListByAwardItem(int32_t idx);
  static std::vector<const Config::SceneBase::Item*> GetAtlasPveListByAwardItem(int32_t idx);

 private:
  // The main role's configured number of a counter: its VIP value, else its base value, else d.
  static int32_t _ConfNum(int32_t t, int32_t d);
  // A per-category number: base + cate, falling back to base itself.
  static int32_t _CateConfNum(int32_t base, int32_t cate);
  static int32_t _CounterNum(int32_t t);
  static int32_t _CombatFrom(float attrref, float lvl, int32_t eff);
  // Seconds left of a cool-down that started at the stamp; 64-bit, clamped to 32 bits.
  static int32_t _CDLeft(int32_t stamp, int32_t cd);
  static std::vector<const Config::SceneBase::Item*> _PveListByAwardItem(int32_t idx,
                                                                        std::initializer_list<int32_t> cates);
};
