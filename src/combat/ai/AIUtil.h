#pragma once
// The small geometric and random rules the brains, the actions and the AI scripts share.
// Static, stateless; random draws come from the engine's global generator. Main thread only.
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/engine/Math.h"

class PlayerMain;
class SkillItem;

class AIUtil {
 public:
  static inline float ATTACK_RANGE_MARGIN = 0.1f;

  static bool PlayerIsNear(PlayerMain* pl, PlayerMain* plTarget, float x, float z);
  static bool PlayerIsNearPoint(PlayerMain* pl, float x, float z, float dist);
  static bool PlayerInAttackRange(PlayerMain* pl, PlayerMain* plTarget, float minx, float maxx, float z);
  // Clamped into the current fight scene's movable width; unchanged outside a fight.
  static float ClipMoveDestX(float x);
  static engine::Vector2 ClipMoveDest(engine::Vector2 v) { return {ClipMoveDestX(v.x), v.y}; }
  static bool Probability(float fProb);
  static float RandomBetween(float a, float b);
  // Empty weights: -1.
  static int MultiProbability(std::span<const float> v);
  static int MultiProbability(std::initializer_list<float> v) {
    return MultiProbability(std::span<const float>(v.begin(), v.size()));
  }
  static bool CanHitBySkill(PlayerMain* pl, PlayerMain* plTarget, const SkillItem* skit);
  // (fRx, fRz) of the skill's reach.
  static engine::Vector2 GetSkillBounds(const SkillItem* skit);

  // The engine's global draw in [0, 1]; 0 without an engine.
  static float RandomValue();
};
