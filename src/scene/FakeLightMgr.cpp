/*
 * Turns the scene model's light and shadow markers into a grid of colours and answers floor
 * positions from it. Refresh sizes the grid from the scene bounds and folds each marker into the
 * cells. PosToColor then goes through PosToCell to a single node, while Stale compares the model
 * id and bounds that Refresh stored.
 */
#include "scene/FakeLightMgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "scene/FakeLight.h"
#include "scene/GameScene.h"
#include "scene/GameSceneModel.h"

namespace {

// Cells along one side: twice the size, nearest with halves to even, 1 to 1000.
int Cells(float size) {
  // A depth of 10.25 gives 20.5 and so 20 cells, the even neighbour.
  const float n = std::nearbyint(size * 2.0f);
  if (!(n >= 1.0f)) return 1;  // NaN too
  return n > float(FakeLightMgr::kMaxCells) ? FakeLightMgr::kMaxCells : int(n);
}

// The range is tested while v is still a float, because converting NaN or an out-of-range float to
// int is undefined.
int Clamp(float v, int len) {
  if (!(v >= 0.0f)) return 0;
  return v >= float(len - 1) ? len - 1 : int(v);
}

}  // namespace

void FakeLightMgr::Refresh(GameScene* gs) {
  arLightNodeMap.clear();
  lstLights.clear();
  mNX = mNZ = 0;
  GameSceneModel* model = gs ? gs->mModelRoot.Get() : nullptr;
  // Stored before the early return, so that Stale answers false while there is still no model.
  mModelId = model ? model->GetInstanceID() : 0;
  if (!model) return;
  bbScene = gs->GetTotalBounds();
  const engine::Vector3 mn = bbScene.min();
  mNX = Cells(bbScene.size().x);
  mNZ = Cells(bbScene.size().z);
  arLightNodeMap.assign(size_t(mNX) * size_t(mNZ), LightNode{});

  for (FakeLight* fl : model->gameObject()->GetComponentsInChildren<FakeLight>(true)) {
    const engine::Vector3 lp = fl->transform()->position();
    const bool light = fl->type == FakeLight::eType::light;
    if (!light && fl->type != FakeLight::eType::shadow) continue;
    for (int cx = 0; cx < mNX; ++cx) {
      // Distances run from cell centres: with a minimum x of -3, cell 0 is measured at -2.75.
      const float dx = mn.x + (float(cx) + 0.5f) * CELL_SIZE - lp.x;
      LightNode* row = &arLightNodeMap[size_t(cx) * size_t(mNZ)];
      for (int cz = 0; cz < mNZ; ++cz) {
        const float dz = mn.z + (float(cz) + 0.5f) * CELL_SIZE - lp.z;
        const float dist = std::sqrt(dx * dx + dz * dz);
        LightNode& n = row[cz];
        if (light) {
          const engine::Color c = fl->LightColorForDist(dist);
          // Lights add up without a cap, so overlapping ones can pass 1; shadows multiply down
          // from white.
          n.clBright.r += c.r, n.clBright.g += c.g, n.clBright.b += c.b, n.clBright.a += c.a;
        } else {
          const engine::Color c = fl->ShadowColorForDist(dist);
          n.clShadow.r *= c.r, n.clShadow.g *= c.g, n.clShadow.b *= c.b, n.clShadow.a *= c.a;
        }
      }
    }
  }
}

bool FakeLightMgr::Stale(GameScene* gs) const {
  GameSceneModel* model = gs ? gs->mModelRoot.Get() : nullptr;
  if ((model ? model->GetInstanceID() : 0) != mModelId) return true;
  if (!model) return false;
  // Bit for bit, so that bounds holding NaN do not read as changed every frame.
  const engine::Bounds now = gs->GetTotalBounds();
  return std::memcmp(&now, &bbScene, sizeof now) != 0;
}

engine::Vector2 FakeLightMgr::CellToPos(int cx, int cz) const {
  if (!HasGrid()) return {0, 0};
  const engine::Vector3 mn = bbScene.min();
  return {mn.x + (float(cx) + 0.5f) * CELL_SIZE, mn.z + (float(cz) + 0.5f) * CELL_SIZE};
}

void FakeLightMgr::PosToCell(float x, float z, int& cx, int& cz) const {
  cx = cz = 0;
  if (!HasGrid()) return;
  const engine::Vector3 mn = bbScene.min();
  // The factor 2 is 1 / CELL_SIZE and must change with it. With a minimum of -3, x = -2.2 gives
  // 1.6 and lands in cell 1.
  cx = Clamp(std::floor((x - mn.x) * 2.0f), mNX);
  cz = Clamp(std::floor((z - mn.z) * 2.0f), mNZ);
}

bool FakeLightMgr::PosToColor(float x, float z, engine::Color& clLight, engine::Color& clShadow) const {
  clLight = {0, 0, 0, 1};
  clShadow = {1, 1, 1, 1};
  if (!HasGrid()) return false;
  int cx = 0, cz = 0;
  PosToCell(x, z, cx, cz);
  const LightNode& n = Node(cx, cz);
  clLight = n.clBright;
  clShadow = n.clShadow;
  return true;
}
