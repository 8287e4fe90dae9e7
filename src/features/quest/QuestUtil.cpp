/*
 * Reads the quest detail table by probing indices one at a time, either to word the conditions of
 * an unlock chain or to find the quest that shares an item's title. Nothing is cached, so a
 * redelivered table shows in the next call.
 */
#include "features/quest/QuestUtil.h"

#include <algorithm>

#include "Def/Common.pb.h"
#include "core/GameUtils.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/PlayerItemUtils.h"
#include "scene/SceneConfMgr.h"

// The head row's end_arg_b is the number of rows that follow it: head 500 with a count of 3 reads
// 501, 502 and 503. A missing head gives an empty string.
std::string QuestUtil::getUnlockQuestMes(int32_t idx) {
  const QuestConfMgr& conf = QuestConfMgr::Instance();
  const QuestConfMgr::DetailRow head = conf.GetQuestDetailConf(idx);
  if (!head) return {};
  std::string out;
  // A count from data: the rows it names are looked up one by one, so a huge count only costs
  // lookups; the chain stops at the last index there is.
  const int32_t n = std::min<int64_t>({head->end_arg_b(), 1000, int64_t{INT32_MAX} - idx});
  // The cap on n keeps idx + i from overflowing, and a count of zero or less skips the loop.
  for (int32_t i = 1; i <= n; ++i) {
    const QuestConfMgr::DetailRow row = conf.GetQuestDetailConf(idx + i);
    if (!row) continue;
    switch (row->end_evt()) {
      case Def::EVENT_COUNTER_SET: {
        const std::string atlas = PlayerItemUtils::GetAtlasNameByIdx(
            GameUtils::AddClamped(row->end_arg_a(), -int64_t{Def::COUNTER_ATLAS_GROUP_NUM}));
        out += TextFormat::FormatData(GameLang::GetText(876), atlas, row->end_arg_b()) + "\n";
        break;
      }
      case Def::EVENT_SCENE_PASS:
        // A scene without a config row is named by its number through a different text.
        if (const auto* scene = SceneConfMgr::Instance().GetSceneConf(row->end_arg_a()))
          out += TextFormat::FormatData(GameLang::GetText(874), scene->name()) + "\n";
        else
          out += TextFormat::FormatData(GameLang::GetText(875), row->end_arg_a()) + "\n";
        break;
      case Def::EVENT_ROLE_LEVEL_SET:
        out += TextFormat::FormatData(GameLang::GetText(873), row->end_arg_b()) + "\n";
        break;
      default:
        break;
    }
  }
  return out;
}

QuestConfMgr::DetailRow QuestUtil::GetShareTitleQuest(int32_t itemId) {
  const QuestConfMgr& conf = QuestConfMgr::Instance();
  // Probes 30 indices, the last being 700030, and skips gaps.
  for (int32_t idx = 700001; idx <= 700001 + 29; ++idx)
    if (QuestConfMgr::DetailRow row = conf.GetQuestDetailConf(idx); row && row->end_arg_a() == itemId) return row;
  return nullptr;
}
