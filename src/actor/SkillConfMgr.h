#pragma once
// The skill configuration as the item factory asks it. Seam until the ability tables land:
// the attribute lookup always has the shared zero row, and no skill has a detail row.
// Process-wide single instance, main thread only.
#include <cstdint>

#include "core/Singleton.h"

class SkillConfMgr : public Singleton<SkillConfMgr> {
 public:
  bool HasSkillAttr(int32_t /*idx*/, int32_t /*lvl*/, int32_t /*star*/) const { return true; }
  bool HasSkillDetailConf(int32_t /*index*/) const { return false; }
};
