#pragma once
// Holder of the gacha kinds (configuration type 205): the draw costs, totals, free counts and
// limits that the gacha screen's scripts read. A delivery replaces the table whole; a row
// handed out keeps its table alive. Process-wide single instance; main thread only.
#include <cstdint>
#include <memory>

#include "Cfg/GachaBase.pb.h"
#include "core/Singleton.h"

class GachaConf : public Singleton<GachaConf> {
 public:
  using Row = Config::GachaBase::Item;

  bool data_complete() const { return mConf != nullptr; }
  void SetGachaBaseConf(std::shared_ptr<const Config::GachaBase> conf) { mConf = std::move(conf); }
  // The first row of that gacha kind; none without a table or such a row.
  std::shared_ptr<const Row> GetGachaConfByType(int32_t tp) const;

  std::shared_ptr<const Config::GachaBase> mConf;
};
