#pragma once
// Questions about the main role's titles: ownership, combat value and counts by kind (best
// per kind, kinds summed), attribute totals, the next combat title quest, and the request
// that makes an owned title the shown one. Stateless but for the shared attribute totals;
// without a main role no title is owned and nothing is sent. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "features/quest/QuestConfMgr.h"
#include "item/Item.h"
#include "item/ItemProMgr.h"

class TitleUtils {
 public:
  using Row = ItemProMgr::Row;
  static constexpr int32_t kCounterTitle = 10000102;
  static constexpr int32_t kEventSetTitle = 200312;
  static constexpr int32_t kEventRoleCombatSet = 100120;
  static const std::vector<int32_t> TitleSubClass;
  static const std::vector<int32_t> attrType;
  static inline std::map<std::string, int32_t> attrTotal;

  static bool IsTitleSubclass(int32_t subclass) { return subclass >= 4200 && subclass <= 4299; }
  // The title rows of a kind, in item-table order.
  static std::vector<Row> RowsOf(int32_t kind);

  static ItemPtr findMyTitle(int32_t idx);
  static int32_t getFightValByTitleConfig(const Row& row, bool isMe);
  static int32_t getFightValByType(int32_t kind, bool isMe);
  static int32_t getOneMaxFightVal(bool isMe);
  static int32_t getAllFightVal(bool isMe);
  static int32_t getCountByTitleConfig(const Row& row, bool isMe);
  static int32_t getCountByType(int32_t kind, bool isMe);
  static int32_t getAllCount(bool isMe);
  static int32_t getAttrValueByType(const Row& row, bool isMe, int32_t type);
  static int32_t getCountByType(int32_t kind, bool isMe, int32_t type);
  static int32_t getAllTypeCount(bool isMe, int32_t type);
  static const std::map<std::string, int32_t>& getAttrTotal();
  static bool reqTitle(const ItemPtr& item);
  static QuestConfMgr::DetailRow getNextQuestCfg();
  static int32_t getNextQuestCombat();
  static std::string getNextQuestCombatIcon();
  static std::string getCurrentCombatTitleIcon();
  static bool SendQuest();
  // The shown title's idx (counter 10000102), 0 without a main role or counter.
  static int32_t ShownTitleIdx();
};
