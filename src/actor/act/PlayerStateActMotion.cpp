/*
 * Turns a motion element into an object that answers how far to move between two frames. The
 * creator picks the class by name, then Parse fills its vector and duration; calcDeltaMove keeps
 * no progress, so callers pass both frames each time.
 */
#include "actor/act/PlayerStateActMotion.h"

#include <algorithm>
#include <cmath>

#include "core/GameUtils.h"
#include "core/XmlUtils.h"

void PlayerStateActMotion::Parse(pugi::xml_node el) {
  SetVector(GameUtils::String2Vector3(el.attribute("Move").as_string()));
  m_fTotalFrame = XmlUtils::XmlGetAttr_Float(el, "Duration", 0);
}

bool PlayerStateActMotion_Linear::calcDeltaMove(float s, float e, engine::Vector3& v) const {
  if (s < 0 || e >= m_fTotalFrame) return false;
  // With a duration of 10 and a displacement of 5, frames 2 to 4 give 5 * 0.2 = 1.
  v = m_v3DestDelta * ((e - s) / m_fTotalFrame);
  return true;
}

bool PlayerStateActMotion_EaseOut::calcDeltaMove(float s, float e, engine::Vector3& v) const {
  // Also rejects a zero duration, so ease never divides by 0.
  if (s < 0 || s >= m_fTotalFrame) return false;
  // Clamping lets the last step land on the full displacement: with duration 10, frames 0 to 5
  // cover 0.75 of it and 5 to 12 the remaining 0.25.
  e = std::min(e, m_fTotalFrame);
  auto ease = [this](float f) {
    float r = 1 - f / m_fTotalFrame;
    return 1 - r * r;
  };
  v = m_v3DestDelta * (ease(e) - ease(s));
  return true;
}

bool PlayerStateActMotion_Shake::calcDeltaMove(float s, float e, engine::Vector3& v) const {
  if (s < 0 || e >= m_fTotalFrame) return false;
  auto offset = [this](float f) {
    float whole = std::trunc(f);
    if (whole < 1 || whole >= m_fTotalFrame) return engine::Vector3();
    return std::fmod(whole, 2.0f) == 0 ? m_v3Shake : m_v3Shake * -1.0f;
  };
  // Offsets are absolute, so the step is their difference: frame 1 to 2 goes from -shake to
  // +shake, a move of twice the shake, while a step within one whole frame gives zero.
  v = offset(e) - offset(s);
  return true;
}

std::shared_ptr<PlayerStateActMotion> PlayerStateActMotionCreator::CreateMotionByType(std::string_view name) {
  if (name == "EaseOut") return std::make_shared<PlayerStateActMotion_EaseOut>();
  if (name == "Linear") return std::make_shared<PlayerStateActMotion_Linear>();
  if (name == "Shake") return std::make_shared<PlayerStateActMotion_Shake>();
  return nullptr;
}

std::shared_ptr<PlayerStateActMotion> PlayerStateActMotionCreator::Parse(pugi::xml_node el) {
  auto m = CreateMotionByType(el.attribute("Type").as_string());
  if (m) m->Parse(el);
  return m;
}
