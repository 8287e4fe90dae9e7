#pragma once
// The progress of the two floor-by-floor PVE features, read from the role's counters: the
// tower (scene category 13) and the lord tower (category 56), as a fresh status record per
// call for the entry, result and notice forms. A tower's floors are the scene rows of its
// category by ascending scene index, taken once when the manager is made; floor n is the n-th
// row. TowerMgr also keeps the secret room's buff map. TempPVEEntrMgr stands for a timed PVE
// entrance and never has anything left. Main thread only; no errors: missing counters,
// rows or main role read as 0.
#include <cstdint>
#include <map>
#include <vector>

#include "Cfg/SceneBase.pb.h"
#include "core/Singleton.h"

class TowerMgr : public Singleton<TowerMgr> {
 public:
  struct TowerStatus {
    int32_t nResetDoneCount = 0;
    int32_t nResetMaxCount = 0;
    int32_t nSweepDoneTime = 0;
    int32_t nSweepTimePerLevel = 0;
    int32_t nSweepFastCostYB = 0;
    int32_t nMaxArchievedSceneIdx = 0;
    int32_t nMaxArchievedLevelNum = 0;
    int32_t nLastPassedSceneIdx = 0;
    int32_t nCurLevelNum = 0;
    int32_t nCanSweepToLevelNum = 0;
    int32_t nCurSweepLevelNum = 0;
  };

  TowerMgr();
  TowerStatus GetTowerStatus() const;
  // The 0-based floor of the scene; -1 when it is no floor of the tower.
  int32_t SceneIdxToLevelNum(int32_t scene_idx) const;
  // Adds or replaces the buff picked after each secret room (scene category 54, counters
  // 14521 to 14529 by the room's sn) from the main role's counters; never removes one.
  void RefreshSecertRoomUstate();

  std::vector<Config::SceneBase::Item> lstPVE;
  // Secret room scene index -> the unit state picked after it.
  std::map<int32_t, int32_t> mapUstateIds;
};

class TowerLordMgr : public Singleton<TowerLordMgr> {
 public:
  using TowerStatus = TowerMgr::TowerStatus;

  TowerLordMgr();
  TowerStatus GetTowerStatus() const;
  int32_t SceneIdxToLevelNum(int32_t scene_idx) const;

  std::vector<Config::SceneBase::Item> lstPVE;
  int32_t nMaxLordTowerTimes = 3;
};

class TempPVEEntrMgr : public Singleton<TempPVEEntrMgr> {
 public:
  struct Status {
    int32_t nRemain = 0;
  };
  Status GetStatus() const { return Status{}; }
};
