#include "combat/ai/BattleInfluenceFieldMgr.h"

#include <algorithm>
#include <cmath>

namespace {

// Scripts may pass any number; a cell far outside the grid is as good as the exact one.
int CellOf(float f) {
  if (!std::isfinite(f)) return f > 0 ? 1 << 30 : -(1 << 30);
  return static_cast<int>(std::clamp(std::floor(f), -1.0e9f, 1.0e9f));
}

}  // namespace

void BattleInfluenceFieldMgr::Recreate(Battle* btt) {
  if (!fnGetMovableBounds) return;
  const std::optional<engine::Bounds> bb = fnGetMovableBounds(btt);
  if (!bb) return;
  const engine::Vector3 mn = bb->min();
  const engine::Vector3 size = bb->size();
  fMinX = mn.x;
  fMinZ = mn.z;
  nCellCountX = static_cast<int>(std::ceil(size.x / fCellSize));
  nCellCountZ = static_cast<int>(std::ceil(size.z / fCellSize));
}

ValueField BattleInfluenceFieldMgr::NewValueFieldForBattle() const { return ValueField(nCellCountX, nCellCountZ); }

int BattleInfluenceFieldMgr::PosToCellx(float fx) const { return CellOf((fx - fMinX) / fCellSize); }
int BattleInfluenceFieldMgr::PosToCellz(float fz) const { return CellOf((fz - fMinZ) / fCellSize); }
float BattleInfluenceFieldMgr::CellToPosx(int cx) const { return (static_cast<float>(cx) + 0.5f) * fCellSize + fMinX; }
float BattleInfluenceFieldMgr::CellToPosz(int cz) const { return (static_cast<float>(cz) + 0.5f) * fCellSize + fMinZ; }
