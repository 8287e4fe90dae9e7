#pragma once
// Holder of the battle parameters by level (the divisors that turn ratings into chances).
// Each delivery builds a new slot array; rows with a level outside the slots are logged and
// dropped. Lookups clamp the level and answer none for an empty slot. Held rows: none; each hit
// looks its level's row up again. Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "Cfg/RoleDamage.pb.h"
#include "core/Singleton.h"

class BattleParamMgr : public Singleton<BattleParamMgr> {
 public:
  static constexpr int32_t MAX_LEVEL = 200;
  using Row = Config::RoleDamage::Item;

  void SetConf(std::shared_ptr<const Config::RoleDamage> conf);
  // The row of level lv clamped to 1 … MAX_LEVEL − 1, or none.
  const Row* ParamFromLevel(int32_t lv) const;
  bool data_complete() const { return mConf != nullptr; }

  std::shared_ptr<const Config::RoleDamage> mConf;
  std::array<const Row*, MAX_LEVEL> arParam{};
};
