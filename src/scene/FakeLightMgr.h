#pragma once
// The light grid of one scene: the FakeLight markers of the scene model summed over the stage
// floor, half a unit per cell, so a floor position can be asked for its light and shadow
// colour. Built only by Refresh; lookups are constant time and answer defaults without a
// grid. A refresh costs lights x cells, so the scenes refresh once per build and again only
// when the grid is stale. Owned by its scene object; main thread only.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Physics.h"

class FakeLight;
class GameScene;

class FakeLightMgr {
 public:
  struct LightNode {
    engine::Color clBright{0, 0, 0, 1};
    engine::Color clShadow{1, 1, 1, 1};
  };
  static constexpr float CELL_SIZE = 0.5f;
  static constexpr int kMaxCells = 1000;

  // Rebuilds the grid over gs's total bounds; no grid when gs has no model.
  void Refresh(GameScene* gs);
  // Whether gs's model or total bounds are no longer those of the last refresh.
  bool Stale(GameScene* gs) const;
  // Floor position of a cell centre; (0, 0) without a grid.
  engine::Vector2 CellToPos(int cx, int cz) const;
  // The cell holding a floor position, clamped into the grid; (0, 0) without a grid.
  void PosToCell(float x, float z, int& cx, int& cz) const;
  // False, and black / white, without a grid.
  bool PosToColor(float x, float z, engine::Color& clLight, engine::Color& clShadow) const;

  bool HasGrid() const { return mNX > 0; }
  int SizeX() const { return mNX; }
  int SizeZ() const { return mNZ; }
  const LightNode& Node(int cx, int cz) const { return arLightNodeMap[size_t(cx) * size_t(mNZ) + size_t(cz)]; }

  std::vector<LightNode> arLightNodeMap;  // [cx][cz], row-major by x
  std::vector<FakeLight*> lstLights;
  engine::Bounds bbScene;

 private:
  int mNX = 0, mNZ = 0;
  int mModelId = 0;  // instance id of the model of the last refresh; 0: none
};
