/*
 * Tracks which role holds which grid cell in mapPP and picks standing points from it. Placing a
 * role takes two steps: GetAPosForStand only looks for a free point, and SetPlayerPos then records
 * it. InitScene has to run first, since it sets the origin that all cell numbers count from.
 */
#include "lobby/LobbyScenePlayerPosMgr.h"

#include <algorithm>
#include <cmath>

#include "actor/Player.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "scene/GroundSlopeCalc.h"
#include "scene/GameScene.h"

namespace {
// Nearest integer, a tie to the even one. Positions come from the server: a value that is no
// number counts as 0 and far ones stop at 32767 cells, so cell keys never overflow.
int Round(float v) {
  // Clamping lets a NaN through, and converting one to int is undefined, so it is caught first.
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(std::nearbyint(v), -32767.0f, 32767.0f));
}

float Jitter() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->random().Range(-0.2f, 0.2f) : 0.0f;
}
}  // namespace

void LobbyScenePlayerPosMgr::InitScene(GameScene* scene) {
  if (!scene) return;
  bInited = true;
  bb = scene->GetMovableBounds();
  fSceneBeginX = bb.min().x;
  fSceneBeginZ = bb.min().z;
  // The last cell index, not a count: a width of 30 gives 20 cells, so 19.
  nMaxCellX = Round(bb.size().x / fCellSize) - 1;
  nMaxCellZ = Round(bb.size().z / fCellSize) - 1;
  mapPP.clear();
}

LobbyScenePlayerPosMgr::Int2 LobbyScenePlayerPosMgr::_CellOf(engine::Vector2 p) const {
  // Picks the nearest cell point: with the origin at -15, x = -10 lies 3.33 cells in and falls to
  // cell 3, whose point is -10.5.
  return {std::max(0, Round((p.x - fSceneBeginX) / fCellSize)), std::max(0, Round((p.y - fSceneBeginZ) / fCellSize))};
}

engine::Vector2 LobbyScenePlayerPosMgr::_PointOf(Int2 c) const {
  return {fCellSize * static_cast<float>(c.x) + fSceneBeginX, fCellSize * static_cast<float>(c.y) + fSceneBeginZ};
}

LobbyScenePlayerPosMgr::Int2 LobbyScenePlayerPosMgr::_Neighbour(Int2 c, Int2 d) const {
  // A grid of no cells (a walkable area under one cell wide) keeps column or row 0.
  return {std::clamp(c.x + d.x, 0, std::max(0, nMaxCellX)), std::clamp(c.y + d.y, 0, std::max(0, nMaxCellZ))};
}

engine::Vector2 LobbyScenePlayerPosMgr::GetAPosForStand(engine::Vector2 pos) {
  if (!bInited) return pos;
  const Int2 cell = _CellOf(pos);
  if (!mapPP.contains(_Key(cell))) return pos;
  // Steps are ordered by distance, so the first free cell is a nearest one. At the border,
  // clamping may yield a cell already tried, which is simply skipped again.
  for (const Int2& d : arDeltaPos) {
    const Int2 n = _Neighbour(cell, d);
    if (mapPP.contains(_Key(n))) continue;
    engine::Vector2 q = _PointOf(n);
    // A shift of at most 0.2 stays well under half a cell (0.75), so the point still rounds to the
    // cell just found.
    q.x += Jitter();
    q.y += Jitter();
    return q;
  }
  return pos;
}

void LobbyScenePlayerPosMgr::SetPlayerPos(int64_t id, engine::Vector2 pos) {
  if (!bInited) return;
  // Dropping the old entry first keeps each role to one cell. The assignment below replaces
  // whoever held the new one.
  RemovePlayer(id);
  mapPP[_Key(_CellOf(pos))] = id;
}

void LobbyScenePlayerPosMgr::RemovePlayer(int64_t id) {
  if (!bInited) return;
  for (auto it = mapPP.begin(); it != mapPP.end(); ++it)
    if (it->second == id) {
      mapPP.erase(it);
      return;
    }
}

void LobbyScenePlayerPosMgr::PlaceArrival(Player& pl) {
  if (!pl.PlayerGO()) return;
  engine::Transform* tr = pl.PlayerGO()->transform();
  const engine::Vector3 at = tr->position();
  const engine::Vector2 q = GetAPosForStand({at.x, at.z});
  tr->SetPosition({q.x, GroundSlopeCalc::Instance().CalcGroundHeight(q.x, q.y), q.y});
  SetPlayerPos(pl.i64ID(), q);
}

void LobbyScenePlayerPosMgr::WalkTo(Player& pl, engine::Vector3 vpos) {
  // Frees the role's own cell before the search; otherwise a short step inside it would send the
  // role to a neighbour.
  RemovePlayer(pl.i64ID());
  const engine::Vector2 q = GetAPosForStand({vpos.x, vpos.z});
  PlayerMain* comp = pl.PlayerComponent();
  if (pl.PlayerGO() && comp && comp->mInput) PlayerInputHelper_Move::BeginHelpMove(comp->mInput.get(), q.x, q.y);
  // The target is reserved when the walk starts, so others already avoid it.
  SetPlayerPos(pl.i64ID(), q);
}
