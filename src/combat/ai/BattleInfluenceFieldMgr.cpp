#include "combat/ai/BattleInfluenceFieldMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/LogMgr.h"

namespace {

// Scripts may pass any number; a cell far outside the grid is as good as the exact one.
int CellOf(float f) {
  if (!std::isfinite(f)) return f > 0 ? 1 << 30 : -(1 << 30);
  return static_cast<int>(std::clamp(std::floor(f), -1.0e9f, 1.0e9f));
}

// Cells along one side of bounds from a scene file: none for a size that is no number or
// below zero, at most kMaxCells so that a field of the grid stays a small allocation.
int CellCount(float size) {
  const float n = std::ceil(size / BattleInfluenceFieldMgr::fCellSize);
  if (!(n >= 0)) return 0;
  if (n > float(BattleInfluenceFieldMgr::kMaxCells)) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "influence grid: " + std::to_string(size) + " units cut to " +
                                                 std::to_string(BattleInfluenceFieldMgr::kMaxCells) + " cells");
    return BattleInfluenceFieldMgr::kMaxCells;
  }
  return static_cast<int>(n);
}

}  // namespace

void BattleInfluenceFieldMgr::Recreate(Battle* btt) {
  if (!fnGetMovableBounds) return;
  const std::optional<engine::Bounds> bb = fnGetMovableBounds(btt);
  if (!bb) return;
  const engine::Vector3 mn = bb->min();
  const engine::Vector3 size = bb->size();
  if (!std::isfinite(mn.x) || !std::isfinite(mn.z)) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "influence grid: movable bounds at no place; grid kept");
    return;
  }
  fMinX = mn.x;
  fMinZ = mn.z;
  nCellCountX = CellCount(size.x);
  nCellCountZ = CellCount(size.z);
}

ValueField BattleInfluenceFieldMgr::NewValueFieldForBattle() const { return ValueField(nCellCountX, nCellCountZ); }

int BattleInfluenceFieldMgr::PosToCellx(float fx) const { return CellOf((fx - fMinX) / fCellSize); }
int BattleInfluenceFieldMgr::PosToCellz(float fz) const { return CellOf((fz - fMinZ) / fCellSize); }
float BattleInfluenceFieldMgr::CellToPosx(int cx) const { return (static_cast<float>(cx) + 0.5f) * fCellSize + fMinX; }
float BattleInfluenceFieldMgr::CellToPosz(int cz) const { return (static_cast<float>(cz) + 0.5f) * fCellSize + fMinZ; }
