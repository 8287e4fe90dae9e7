/*
 * Turns the main role's counters and the scene table into floor numbers and sweep progress for two
 * towers. Each manager copies its category's rows once when constructed; a status call then reads
 * the counters afresh and looks the stored scene indexes up in that copy. The secret room refresh
 * instead filters the table anew on each call. Without a main role the counter reads give 0, so a
 * status can still be built.
 */
#include "battle/TowerMgr.h"

#include <algorithm>

#include "Def/Common.pb.h"
#include "actor/PlayerManager.h"
#include "core/GameTime.h"
#include "data/CounterConf.h"
#include "scene/SceneConfMgr.h"

namespace {
// The lord tower's reset counter has no name among the counter types.
constexpr int32_t kLordTowerResetCounter = 17056;
constexpr int32_t kSecretRoomStateBegin = Def::COUNTER_SECRET_ROOM_STATE_BEGIN;

// An unloaded table gives an empty list, and every later lookup in it then misses.
std::vector<Config::SceneBase::Item> FloorsOfCate(int32_t cate) {
  std::vector<Config::SceneBase::Item> rows;
  if (const auto& table = SceneConfMgr::Instance().mSceneBaseConf)
    for (const auto& row : table->item())
      if (row.cate() == cate) rows.push_back(row);
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.idx() < b.idx(); });
  return rows;
}

int32_t IndexOf(const std::vector<Config::SceneBase::Item>& floors, int32_t scene_idx) {
  for (size_t i = 0; i < floors.size(); ++i)
    if (floors[i].idx() == scene_idx) return int32_t(i);
  return -1;
}

// 0 for no scene and for a scene that is no floor; else the 1-based floor.
int32_t LevelNum(const std::vector<Config::SceneBase::Item>& floors, int32_t scene_idx) {
  // IndexOf returns -1 for an unknown scene, so adding 1 already gives 0; a hit on the third row
  // gives 2 + 1 = 3.
  return scene_idx == 0 ? 0 : IndexOf(floors, scene_idx) + 1;
}

const MainRole* Me() {
  const PlayerManager* pm = PlayerManager::Cur();
  return pm ? pm->m_MainRole : nullptr;
}

int32_t Counter(int32_t type) {
  const MainRole* me = Me();
  return me ? me->GetCounterNum(type, 0) : 0;
}

// The constant's value for the role's VIP level, its base value without a VIP row.
int32_t GetCounterConfNumWVIP(int32_t idx) {
  const MainRole* me = Me();
  if (!me) return 0;
  const CounterConf& conf = CounterConf::Instance();
  if (conf.GetVipCounterConf(idx)) return conf.GetVipConfValue(idx, me->mRoleInfo.vip(), 0);
  return conf.GetCounterValue(idx, 0);
}
}  // namespace

TowerMgr::TowerMgr() : lstPVE(FloorsOfCate(Def::SCENE_PVE_CHALLENGE)) {}

int32_t TowerMgr::SceneIdxToLevelNum(int32_t scene_idx) const { return IndexOf(lstPVE, scene_idx); }

TowerMgr::TowerStatus TowerMgr::GetTowerStatus() const {
  TowerStatus st;
  st.nResetDoneCount = Counter(Def::COUNTER_BABEL_RESET);
  st.nResetMaxCount = GetCounterConfNumWVIP(Def::CONST_BABEL_RESET_TIMES);
  st.nSweepDoneTime = Counter(Def::COUNTER_BABEL_SWEEP);
  st.nSweepTimePerLevel = GetCounterConfNumWVIP(Def::CONST_BABEL_SWEEP_TIME);
  st.nSweepFastCostYB = GetCounterConfNumWVIP(Def::CONST_BABEL_SWEEP_SPEED_COST);
  st.nLastPassedSceneIdx = Counter(Def::COUNTER_BABEL_CURRENT);
  st.nMaxArchievedSceneIdx = Counter(Def::COUNTER_BABEL_MAX);
  st.nMaxArchievedLevelNum = LevelNum(lstPVE, st.nMaxArchievedSceneIdx);
  st.nCurLevelNum = LevelNum(lstPVE, st.nLastPassedSceneIdx);
  st.nCanSweepToLevelNum = st.nMaxArchievedLevelNum;
  if (st.nSweepDoneTime == 0) {
    // -1 tells that no sweep runs, since 0 is a real value here: a sweep that has not finished its
    // first floor.
    st.nCurSweepLevelNum = -1;
  } else {
    // Widened: a finish time far from the clock must not wrap.
    const int64_t left = std::max<int64_t>(0, int64_t(st.nSweepDoneTime) - GameTime::CurServerTime());
    // With best floor 10, 60 per floor and 150 left, 150 / 60 = 2 floors remain and the sweep
    // stands at 8; at 0 left it stands at 10. A per-floor time of 0 counts as none remaining,
    // which avoids the division.
    const int64_t floors = st.nSweepTimePerLevel > 0 ? left / st.nSweepTimePerLevel : 0;
    st.nCurSweepLevelNum = int32_t(std::clamp<int64_t>(st.nCanSweepToLevelNum - floors, 0, st.nCanSweepToLevelNum));
  }
  return st;
}

void TowerMgr::RefreshSecertRoomUstate() {
  if (!Me()) return;
  const auto rooms = FloorsOfCate(Def::SCENE_PVE_SECRET_ROOM);
  for (int32_t type = kSecretRoomStateBegin + 1; type <= kSecretRoomStateBegin + 9; ++type) {
    const int32_t val = Counter(type);
    if (rooms.empty() || val <= 0) continue;
    for (const auto& row : rooms) {
      // The sn is matched to the offset from the begin value, so counter begin + 3 belongs to the
      // room with sn 3; the first such row by idx wins.
      if (row.sn() != type - kSecretRoomStateBegin) continue;
      mapUstateIds[row.idx()] = val;
      break;
    }
  }
}

TowerLordMgr::TowerLordMgr() : lstPVE(FloorsOfCate(Def::SCENE_PVE_LORD_TOWER)) {}

int32_t TowerLordMgr::SceneIdxToLevelNum(int32_t scene_idx) const { return IndexOf(lstPVE, scene_idx); }

TowerLordMgr::TowerStatus TowerLordMgr::GetTowerStatus() const {
  TowerStatus st;
  st.nResetDoneCount = Counter(kLordTowerResetCounter);
  st.nResetMaxCount = nMaxLordTowerTimes;
  st.nLastPassedSceneIdx = Counter(Def::COUNTER_LORD_TOWER_CURRENT);
  st.nMaxArchievedSceneIdx = Counter(Def::COUNTER_BABEL_MAX);
  st.nMaxArchievedLevelNum = LevelNum(lstPVE, st.nMaxArchievedSceneIdx);
  st.nCurLevelNum = LevelNum(lstPVE, st.nLastPassedSceneIdx);
  const size_t reached = std::min<size_t>(size_t(std::max(0, st.nMaxArchievedLevelNum)), lstPVE.size());
  for (size_t i = 0; i < reached; ++i)
    if (!lstPVE[i].boss().empty()) st.nCanSweepToLevelNum = int32_t(i);
  // -1 as in TowerMgr when no sweep runs; the sweep time and cost fields keep their defaults of 0.
  st.nCurSweepLevelNum = -1;
  return st;
}
