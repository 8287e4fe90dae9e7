#pragma once
// The dev world's stage form (with bPVELevel): the chapter that holds the PVE level, so the
// form shows it on a page, and the level category's free entries a day.
#include <cstdint>
#include <string>

#include "DevServers.h"

namespace devservers {

inline constexpr int32_t kStageChapter = 101;
inline constexpr int32_t kStageFreeEntries = 10;

// The rows of a table type the stage form adds, serialised; empty when it adds none.
std::string StageTable(const Options& o, int32_t type);

}  // namespace devservers
