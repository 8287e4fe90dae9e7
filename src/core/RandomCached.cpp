/*
 * Fills a table with draws from a freshly seeded generator and then only moves an index through
 * it, so two tables with the same seed and position answer the same sequence of calls alike.
 */
#include "core/RandomCached.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/LogMgr.h"
#include "platform/engine/Engine.h"

RandomCached::RandomCached() { _Fill(); }

void RandomCached::_Fill() {
  // The shared generator is left after the draws, so later draws from it follow the seed.
  engine::Engine* eng = engine::Engine::Current();
  // Serves when no engine is current, so a table can be built without one.
  engine::Random local;
  engine::Random& gen = eng ? eng->random() : local;
  gen.InitState(nSeed);
  arCache.resize(NUM_COUNT);
  for (float& v : arCache) v = gen.value();
}

void RandomCached::Init(int32_t seed) {
  nSeed = seed;
  _Fill();
  nCurIndex = 0;
}

bool RandomCached::InitWithFullParams(int32_t seed, int32_t ri) {
  // NUM_COUNT itself is valid: after the last entry is read the index rests at 1024, and value()
  // wraps it on the next call.
  if (ri < 0 || ri > NUM_COUNT) {
    LogMgr::LogWarning(LogMgr::LOG_NETWORK, "RandomCached: position " + std::to_string(ri) + " refused, seed " +
                                                std::to_string(seed));
    return false;
  }
  if (seed != nSeed) {
    nSeed = seed;
    _Fill();
  }
  nCurIndex = ri;
  return true;
}

float RandomCached::value() {
  if (arCache.empty()) return 0;
  if (nCurIndex >= static_cast<int32_t>(arCache.size())) nCurIndex -= static_cast<int32_t>(arCache.size());
  return arCache[static_cast<size_t>(nCurIndex++)];
}

float RandomCached::Range(float x, float y) {
  const float v = std::clamp(value(), 0.0f, 1.0f);
  return x + (y - x) * v;
}

int32_t RandomCached::RangeI(int32_t x, int32_t y) {
  // Drawn before the range test, so an empty range also advances the position.
  const float v = value();
  const int64_t d = int64_t{y} - x;
  if (d <= 0) return x;
  // A value of exactly 1 would reach the excluded end: for 3 and 7 it gives 3 + 4 = 7, which the
  // clamp lowers to 6.
  const int64_t r = x + static_cast<int64_t>(std::floor(v * static_cast<float>(d)));
  return static_cast<int32_t>(std::clamp<int64_t>(r, x, int64_t{y} - 1));
}

RandomCached* RandomCached::InstInMode() {
  return fnModeTable ? fnModeTable() : nullptr;
}
