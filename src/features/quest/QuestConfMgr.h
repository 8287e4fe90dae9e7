#pragma once
// Holder of the two quest tables: detail rows (type 300, quest numbers below 1000000) and base
// rows (type 304, from 1000000 on). Each delivery replaces its table whole; rows handed out
// share their table, so a kept row stays valid (and as delivered) after a redelivery. Lookups
// by idx give the first row of that idx in table order; every lookup answers none or an
// empty list while its table is missing. data_complete follows the detail table alone.
// Process-wide, main thread only.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Cfg/QuestBase.pb.h"
#include "Cfg/QuestDetail.pb.h"
#include "core/Singleton.h"

class QuestConfMgr : public Singleton<QuestConfMgr> {
 public:
  using DetailRow = std::shared_ptr<const Config::QuestDetail::Item>;
  using BaseRow = std::shared_ptr<const Config::QuestBase::Item>;

  // The server-table holders of types 300 and 304.
  static void RegisterHolders();

  void SetQuestDetailConf(std::shared_ptr<const Config::QuestDetail> conf);
  void SetQuestBaseConf(std::shared_ptr<const Config::QuestBase> conf);
  void Clear();
  bool data_complete() const { return mQuestDetailConf != nullptr; }

  DetailRow GetQuestDetailConf(int32_t index) const;
  BaseRow GetQuestBaseConf(int32_t index) const;
  std::vector<DetailRow> GetQuestList(int32_t nQuestType) const;
  std::vector<BaseRow> GetQuestBaseList(int32_t nQuestType) const;
  // The order-th artifact unlock row (idx 80000-89999 ending on 600101), from 0; none outside.
  DetailRow GetArtifactQuestConfByOrder(int32_t order) const;
  // The title rows by combat power (idx 411001-412000 ending on 100120), in table order.
  std::vector<DetailRow> GetTitleQuestConfByCombat() const;

  std::shared_ptr<const Config::QuestDetail> mQuestDetailConf;
  std::shared_ptr<const Config::QuestBase> mQuestBaseConf;

 private:
  // First position of each idx, rebuilt with its table.
  std::unordered_map<int32_t, int> mapDetailPos;
  std::unordered_map<int32_t, int> mapBasePos;
  std::vector<DetailRow> lstArtifact;
};
