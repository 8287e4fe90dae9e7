#pragma once
// The holder of the costume table (one row per costume and level). The client itself reads
// only a row's idx and the item row it names; the costume screens are scripts. A delivered
// table replaces the whole of the previous one; rows handed out share their table, so a kept
// row outlives a redelivery. Process-wide single instance, main thread only.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Cfg/ItemDress.pb.h"
#include "core/Singleton.h"

class EquipDressProMgr : public Singleton<EquipDressProMgr> {
 public:
  using Row = std::shared_ptr<const Config::ItemDress::Item>;

  void SetConf(std::shared_ptr<const Config::ItemDress> conf) { mConf = std::move(conf); }

  // The first row of the costume; none without a match or a table.
  Row GetByIdx(int32_t idx) const;
  // The rows, in table order, whose item row exists and is for that role class.
  std::vector<Row> GetListByClass(int32_t cls) const;
  bool data_complete() const { return mConf != nullptr; }

  std::shared_ptr<const Config::ItemDress> mConf;
};
