#pragma once
// Holder of the experience thresholds by role level, from which the experience bar is drawn.
// The array is sized by the last row's level, bounded by MAX_LEVEL: a table whose last level
// is out of bounds, or an empty one, is logged and leaves the previous array; other rows out
// of the array are logged and dropped. Held rows: none; each use reads the array of its moment.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "Cfg/RoleExp.pb.h"
#include "core/Singleton.h"

class RoleExpConf : public Singleton<RoleExpConf> {
 public:
  static constexpr int32_t MAX_LEVEL = 10000;

  void SetExpConf(std::shared_ptr<const Config::RoleExp> conf);
  // exp of level n; 2147483647 outside the array.
  int32_t GetMaxExpByLevel(int32_t nLevel) const;
  // Experience gathered before level n plus nCurExp; levels past the array add nothing more.
  // Saturates at 2147483647.
  int32_t GetTotalExpByLevel(int32_t nLevel, int32_t nCurExp) const;
  bool data_complete() const { return !arExp.empty(); }

  std::vector<int32_t> arExp;
};
