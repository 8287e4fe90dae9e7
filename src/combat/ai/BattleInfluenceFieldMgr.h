#pragma once
// A cell grid over a battle's walkable area for AI scripts' influence maps
// (BattleInfluenceFieldMgr): cells of fCellSize world units from the bounds' corner. Cell
// numbers are not clamped: positions outside the bounds give cells outside the grid. Keeps
// the bounds of the last Recreate; bounds that are no place keep the grid, sizes below zero
// or no number give no cells and larger ones stop at kMaxCells per side. Main thread.
#include <functional>
#include <optional>

#include "core/Singleton.h"
#include "core/ValueField.h"
#include "platform/engine/Physics.h"

class Battle;

class BattleInfluenceFieldMgr : public Singleton<BattleInfluenceFieldMgr> {
 public:
  static constexpr float fCellSize = 0.6f;
  // Cells per side at most; bounds from a scene file are cut to it (about 1,200 units).
  static constexpr int kMaxCells = 2048;

  // Takes the movable bounds of the battle's scene; nothing changes when it has none.
  void Recreate(Battle* btt);
  ValueField NewValueFieldForBattle() const;
  int PosToCellx(float fx) const;
  int PosToCellz(float fz) const;
  float CellToPosx(int cx) const;
  float CellToPosz(int cz) const;

  float fMinX = 0;
  float fMinZ = 0;
  int nCellCountX = 0;
  int nCellCountZ = 0;

  // Battles live above this layer: the movable bounds of `btt`'s scene when it is a battle
  // scene, else none. Set by the process wiring.
  static inline std::function<std::optional<engine::Bounds>(Battle* btt)> fnGetMovableBounds;
};
