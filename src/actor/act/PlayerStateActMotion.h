#pragma once
// Scripted displacement over a run of act frames (50 per second): the motion of a sub-act,
// a script motion or a hit slip. calcDeltaMove gives the move between two frames measured
// from the motion's start; it gives no move for a start below 0 or once the motion is over.
// Read-only once parsed when it belongs to an act; main thread.
#include <memory>
#include <pugixml.hpp>
#include <string_view>

#include "platform/engine/Math.h"

class PlayerStateActMotion {
 public:
  enum class MotionType { eCurve = 0, eLinear = 1, eEaseOut = 2, eShake = 3 };

  explicit PlayerStateActMotion(MotionType t) : m_eMotionType(t) {}
  virtual ~PlayerStateActMotion() = default;

  virtual bool calcDeltaMove(float fStartFrame, float fEndFrame, engine::Vector3& vDeltaMove) const = 0;
  // "Move" (three numbers, else zero) into the vector, "Duration" into m_fTotalFrame.
  virtual void Parse(pugi::xml_node el);
  virtual bool IsMoving(float fFrame) const { return fFrame < m_fTotalFrame; }

  // The motion's vector: the displacement, or the shake offset.
  virtual void SetVector(engine::Vector3 v) = 0;

  MotionType m_eMotionType;
  float m_fTotalFrame = 0;
};

// Even speed; the step that reaches or passes the end is not moved.
class PlayerStateActMotion_Linear : public PlayerStateActMotion {
 public:
  PlayerStateActMotion_Linear() : PlayerStateActMotion(MotionType::eLinear) {}
  bool calcDeltaMove(float fStartFrame, float fEndFrame, engine::Vector3& vDeltaMove) const override;
  void SetVector(engine::Vector3 v) override { m_v3DestDelta = v; }
  engine::Vector3 m_v3DestDelta;
};

// Quadratic ease-out; over the whole duration it covers exactly its displacement.
class PlayerStateActMotion_EaseOut : public PlayerStateActMotion {
 public:
  PlayerStateActMotion_EaseOut() : PlayerStateActMotion(MotionType::eEaseOut) {}
  bool calcDeltaMove(float fStartFrame, float fEndFrame, engine::Vector3& vDeltaMove) const override;
  void SetVector(engine::Vector3 v) override { m_v3DestDelta = v; }
  engine::Vector3 m_v3DestDelta;
};

// Swings between -shake and +shake frame by frame around the start.
class PlayerStateActMotion_Shake : public PlayerStateActMotion {
 public:
  PlayerStateActMotion_Shake() : PlayerStateActMotion(MotionType::eShake) {}
  bool calcDeltaMove(float fStartFrame, float fEndFrame, engine::Vector3& vDeltaMove) const override;
  void SetVector(engine::Vector3 v) override { m_v3Shake = v; }
  engine::Vector3 m_v3Shake;
};

class PlayerStateActMotionCreator {
 public:
  // "EaseOut", "Linear" or "Shake" (exact case); null for any other name.
  static std::shared_ptr<PlayerStateActMotion> CreateMotionByType(std::string_view name);
  // Made by the element's "Type", then read by the motion; null for an unknown type.
  static std::shared_ptr<PlayerStateActMotion> Parse(pugi::xml_node el);
};
