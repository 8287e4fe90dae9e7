/*
 * Keeps the passed levels in a plain vector whose order carries meaning: the newest accepted
 * record is last.
 */
#include "lobby/PlayerPVEHistory.h"

#include <algorithm>

#include "scene/SceneConfMgr.h"

bool PlayerPVEHistory::AddUpdate(const Def::Level& level, bool notify) {
  auto it = std::find_if(lstPassedLevel.begin(), lstPassedLevel.end(),
                         [&](const Def::Level& l) { return l.scene() == level.scene(); });
  if (it != lstPassedLevel.end()) {
    if (level.star() < it->star()) return false;
    // Erasing and appending, rather than overwriting in place, moves the scene to the end, where
    // FindLastElitePVESceneID starts its search.
    lstPassedLevel.erase(it);
  }
  lstPassedLevel.push_back(level);
  // A copy: a listener may change the history while it is told.
  if (notify) NotifyChange(Def::Level(level));
  return true;
}

const Def::Level* PlayerPVEHistory::FindByScene(int32_t index) const {
  for (const Def::Level& l : lstPassedLevel)
    if (l.scene() == index) return &l;
  return nullptr;
}

int32_t PlayerPVEHistory::FindLastElitePVESceneID() const {
  for (auto it = lstPassedLevel.rbegin(); it != lstPassedLevel.rend(); ++it) {
    const auto* row = SceneConfMgr::Instance().GetSceneConf(it->scene());
    if (row && row->cate() == 11) return row->idx();
  }
  return 110101;
}

void PlayerPVEHistory::NotifyChange(const Def::Level& level) {
  lstListener.Notify([&](Listener& l) { l.OnChanged(level); });
}
