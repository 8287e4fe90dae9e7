#include "battle/BattleDigest.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include <cstdio>

#include "actor/npc/NPC.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "battle/Battle.h"
#include "combat/Ustate.h"
#include "combat/UstateMgr.h"

namespace {

// FNV-1a over the little-endian bytes of each value: stable across builds and processes.
class Fnv64 {
 public:
  void Add(int64_t v) {
    auto u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
      h ^= (u >> (8 * i)) & 0xFF;
      h *= 0x100000001B3ull;
    }
  }
  // Rounded to 1/scale; NaN and infinities hash as fixed markers instead of undefined casts.
  void AddScaled(float v, float scale) {
    if (!std::isfinite(v)) return Add(std::isnan(v) ? INT64_MIN : (v > 0 ? INT64_MAX : INT64_MIN + 1));
    double d = std::rint(static_cast<double>(v) * scale);
    if (d >= 9.2e18) d = 9.2e18;
    if (d <= -9.2e18) d = -9.2e18;
    Add(static_cast<int64_t>(d));
  }
  uint64_t h = 0xCBF29CE484222325ull;
};

}  // namespace

uint64_t BattleDigest::Compute(const Battle& btt) {
  Fnv64 f;
  int32_t seed = 0, ri = 0;
  btt.mRandCache.GetInternalState(seed, ri);
  f.Add(seed);
  f.Add(ri);
  btt.ForEachCharacter([&](Player* p) {
    if (!p) return;
    f.Add(p->i64ID());
    const auto* npc = dynamic_cast<const NPC*>(p);
    f.Add(npc && npc->mSceneNPCConf ? npc->mSceneNPCConf->serial() : 0);
    PlayerMain* pm = p->PlayerComponent();
    if (!pm) return f.Add(-1);
    engine::Vector3 pos = pm->GetPos();
    f.AddScaled(pos.x, 1000);
    f.AddScaled(pos.y, 1000);
    f.AddScaled(pos.z, 1000);
    f.AddScaled(pm->mPlayerAttr ? pm->mPlayerAttr->GetHP() : 0.0f, 1);
    f.Add(pm->IsHPZero() ? 1 : 0);
    if (pm->mUstateMgr)
      for (const auto& us : pm->mUstateMgr->lstUstate)
        if (us) f.Add(us->mStartParam.nUstateID);
    f.Add(-2);  // ends this character's unit states
  });
  return f.h;
}

uint64_t BattleDigest::ComputeOutcome(const Battle& btt) {
  std::vector<std::pair<int64_t, int64_t>> roles;
  std::vector<int64_t> livingNPCs;
  btt.ForEachCharacter([&](Player* p) {
    if (!p) return;
    PlayerMain* pm = p->PlayerComponent();
    const bool alive = pm && !pm->IsHPZero();
    if (const auto* npc = dynamic_cast<const NPC*>(p)) {
      if (alive) livingNPCs.push_back(npc->mSceneNPCConf ? npc->mSceneNPCConf->serial() : -1);
    } else {
      roles.emplace_back(p->i64ID(), alive ? 1 : 0);
    }
  });
  std::sort(roles.begin(), roles.end());
  std::sort(livingNPCs.begin(), livingNPCs.end());
  Fnv64 f;
  f.Add(static_cast<int64_t>(btt.mState));
  for (const auto& [id, alive] : roles) {
    f.Add(id);
    f.Add(alive);
  }
  f.Add(-3);  // ends the roles
  for (int64_t serial : livingNPCs) f.Add(serial);
  return f.h;
}

std::string BattleDigest::ToHex(uint64_t digest) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(digest));
  return buf;
}
