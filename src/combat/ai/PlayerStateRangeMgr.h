#pragma once
// The reach store: reaches read from the configuration text "SkillRange" when the store is
// made, then reaches derived from the act configuration as they are first asked for; kept for
// the process. A missing text means every reach is derived. Bad lines are skipped, never
// raised. Records are shared so a reload cannot leave a holder dangling. Main thread.
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "combat/ai/PlayerStateRange.h"
#include "core/Singleton.h"

class PlayerStateRangeMgr : public Singleton<PlayerStateRangeMgr> {
 public:
  using RangePtr = std::shared_ptr<const PlayerStateRange>;
  static constexpr std::string_view CONF_FILE = "SkillRange";

  PlayerStateRangeMgr();

  // The first record of (act group, act id); derived and appended when missing. Never none.
  RangePtr GetRangeForPlayer(int nAct, int nState);

  // Replaces every record by the lines of `text`: two header lines, then TAB cells (skill
  // detail index, -, act group, "innerx,rx", rz, weight, shoot "1", bati "1"); lines of fewer
  // than 8 cells or of an unknown skill are skipped.
  void _InitData(std::string_view text);

  std::vector<RangePtr> lstRange;

 private:
  std::map<std::pair<int, int>, RangePtr> mapFirst;  // the first record of each key
};
