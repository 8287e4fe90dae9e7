/*
 * Answers range questions between characters and turns random draws into choices. The attack test
 * clips its band through ClipMoveDestX, and the random helpers take one RandomValue draw per call.
 * A null character makes a range test false.
 */
#include "combat/ai/AIUtil.h"

#include <algorithm>
#include <cmath>

#include "actor/PlayerMain.h"
#include "core/ClientSettings.h"
#include "platform/engine/Engine.h"

float AIUtil::RandomValue() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->random().value() : 0.0f;
}

bool AIUtil::PlayerIsNear(PlayerMain* pl, PlayerMain* plTarget, float x, float z) {
  if (!pl || !plTarget) return false;
  const engine::Vector3 a = pl->GetPos(), b = plTarget->GetPos();
  return std::fabs(a.x - b.x) < x && std::fabs(a.z - b.z) < z;
}

bool AIUtil::PlayerIsNearPoint(PlayerMain* pl, float x, float z, float dist) {
  if (!pl) return false;
  const engine::Vector3 a = pl->GetPos();
  return std::fabs(a.x - x) < dist && std::fabs(a.z - z) < dist;
}

bool AIUtil::PlayerInAttackRange(PlayerMain* pl, PlayerMain* plTarget, float minx, float maxx, float z) {
  if (!pl || !plTarget) return false;
  const engine::Vector3 a = pl->GetPos(), b = plTarget->GetPos();
  if (std::fabs(a.z - b.z) >= z) return false;
  const float px = a.x, tx = b.x, m = ATTACK_RANGE_MARGIN;
  auto within = [](float v, float lo, float hi) { return lo <= v && v <= hi; };
  // The band lies on the side facing the target. With px 10, tx 7, minx 1 and maxx 4 it spans 5.9
  // to 9.1 and holds 7. If clipping raises its low end to 7.9, the mirrored band from 7.9 to 11.1
  // still holds px.
  if (px > tx) {
    if (within(tx, ClipMoveDestX(px - maxx) - m, ClipMoveDestX(px - minx) + m)) return true;
    // Mirror: a target at a scene edge, where the band before the character is cut short.
    return within(px, ClipMoveDestX(tx + minx) - m, ClipMoveDestX(tx + maxx) + m);
  }
  if (within(tx, ClipMoveDestX(px + minx) - m, ClipMoveDestX(px + maxx) + m)) return true;
  return within(px, ClipMoveDestX(tx - maxx) - m, ClipMoveDestX(tx - minx) + m);
}

float AIUtil::ClipMoveDestX(float x) {
  engine::Vector3 lo, hi;
  if (!PlayerMain::fnIsBattleCurrent || !PlayerMain::fnIsBattleCurrent() || !PlayerMain::fnMovableBounds ||
      !PlayerMain::fnMovableBounds(lo, hi))
    return x;
  const float margin = ClientSettings::fMoveBoundsMargin;
  x = std::max(x, lo.x + margin);
  // Applied last: in a scene narrower than twice the margin the upper limit wins.
  x = std::min(x, hi.x - margin);
  return x;
}

// The strict comparison makes 0 never succeed. Without an engine the draw is 0, so every positive
// probability succeeds.
bool AIUtil::Probability(float fProb) { return RandomValue() < fProb; }

float AIUtil::RandomBetween(float a, float b) { return a + (b - a) * RandomValue(); }

int AIUtil::MultiProbability(std::span<const float> v) {
  const float r = RandomValue();
  float sum = 0;
  // A draw of 0.4 on {0.2, 0.3, 0.5} passes at the second sum, 0.5, and gives 1. Weights that sum
  // to no more than the draw fall to the last index.
  for (size_t i = 0; i < v.size(); ++i) {
    sum += v[i];
    if (sum > r) return static_cast<int>(i);
  }
  return static_cast<int>(v.size()) - 1;
}
