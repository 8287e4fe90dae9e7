#pragma once
// Spreads other players over a grid of 1.5-unit cells of the town's walkable area so that
// they do not stand on each other: one role per cell, a taken cell hands out the first free
// one of 29 neighbours (with a small jitter). Before InitScene every query returns its input.
// Owned by its town scene; main thread only.
#include <array>
#include <cstdint>
#include <map>

#include "platform/engine/Math.h"
#include "platform/engine/Physics.h"

class GameScene;

class Player;

class LobbyScenePlayerPosMgr {
 public:
  struct Int2 {
    int x = 0;
    int y = 0;
  };

  void InitScene(GameScene* scene);
  // Points are (x, z) on the ground.
  void SetPlayerPos(int64_t id, engine::Vector2 pos);
  void RemovePlayer(int64_t id);
  engine::Vector2 GetAPosForStand(engine::Vector2 pos);
  // The towns' shared steps: an arriving character stands on the free cell nearest to where it
  // appeared (on the ground); a moving one walks to the free cell nearest to its target.
  void PlaceArrival(Player& pl);
  void WalkTo(Player& pl, engine::Vector3 vpos);

  std::map<int32_t, int64_t> mapPP;  // cell key (cx + cz * 65536) -> role id
  bool bInited = false;
  engine::Bounds bb;
  float fSceneBeginX = 0;
  float fSceneBeginZ = 0;
  float fCellSize = 1.5f;
  int nMaxCellX = 0;
  int nMaxCellZ = 0;
  static constexpr std::array<Int2, 29> arDeltaPos{{{0, 0},   {1, 0},   {-1, 0}, {0, 1},  {0, -1},  {1, 1},
                                                    {-1, 1},  {1, -1},  {-1, -1}, {2, 0}, {-2, 0},  {0, 2},
                                                    {0, -2},  {2, 1},   {-2, 1}, {1, 2},  {-1, 2},  {2, -1},
                                                    {-2, -1}, {1, -2},  {-1, -2}, {2, -2}, {-2, -2}, {2, 2},
                                                    {-2, 2},  {3, 0},   {-3, 0}, {0, 3},  {0, -3}}};

 private:
  Int2 _CellOf(engine::Vector2 p) const;
  engine::Vector2 _PointOf(Int2 c) const;
  Int2 _Neighbour(Int2 c, Int2 d) const;
  static int32_t _Key(Int2 c) { return c.x + c.y * 65536; }
};
