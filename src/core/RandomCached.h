#pragma once
// Reproducible random numbers for the game logic: a table of 1,024 floats in [0, 1] (both
// ends included) drawn from the engine's shared uniform generator seeded with one integer,
// read one after the other in a cycle. The whole state is (seed, position), which battle
// synchronisation sends and restores. Each game mode owns one; main thread only.
#include <cstdint>
#include <functional>
#include <vector>

class RandomCached {
 public:
  static constexpr int32_t NUM_COUNT = 1024;

  // Seed 0, filled, position 0.
  RandomCached();

  // Refills from `seed` (also when unchanged) and rewinds.
  void Init(int32_t seed);
  // A state from a peer: refills only when the seed differs, then takes the position. A
  // position outside 0..NUM_COUNT is refused and logged: the state stays as it was.
  bool InitWithFullParams(int32_t seed, int32_t ri);
  void Rewind() { nCurIndex = 0; }
  void GetInternalState(int32_t& seed, int32_t& ri) const {
    seed = nSeed;
    ri = nCurIndex;
  }

  // The next value.
  float value();
  // x + (y - x) * v with the next value v.
  float Range(float x, float y);
  // x + floor(v * (y - x)) clamped to [x, y - 1]; x when y <= x. Always draws.
  int32_t RangeI(int32_t x, int32_t y);

  // The current game mode's table, or none without a current mode.
  static RandomCached* InstInMode();
  // Finds the current mode's table; the mode lives above this layer, so the process wiring
  // assigns it.
  static inline std::function<RandomCached*()> fnModeTable;

  std::vector<float> arCache;
  int32_t nCurIndex = 0;
  int32_t nSeed = 0;

 private:
  void _Fill();
};
