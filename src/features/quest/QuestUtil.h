#pragma once
// Two readings of the quest detail table for the card-atlas list and the scripts: the text of
// an unlock chain's conditions, and the title-sharing quest of an item. Static; main thread.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "features/quest/QuestConfMgr.h"

class QuestUtil {
 public:
  static inline std::map<std::string, int32_t> attrTotal;
  static constexpr std::array<int32_t, 5> TitleSubClass = {4201, 4202, 4203, 4204, 4205};
  static constexpr std::array<int32_t, 3> attrType = {1, 2, 3};
  static inline int32_t _SharingQuestId = 0;

  // One line per condition row of the chain headed by row idx (each followed by "\n"):
  // counter, scene-pass and level conditions; other events and missing rows add nothing.
  static std::string getUnlockQuestMes(int32_t idx);
  // The first row among 700001..700030 whose end_arg_a is the item id; none otherwise.
  static QuestConfMgr::DetailRow GetShareTitleQuest(int32_t itemId);
};
