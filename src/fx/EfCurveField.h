#pragma once
// The template form of a keyframed curve: an array of keys, each [time, value] or
// [time, value, inTangent, outTangent]; null is no curve. A malformed curve raises
// engine::TemplateError, which the template reader logs and drops.
#include <nlohmann/json.hpp>

#include "platform/engine/AnimationCurve.h"

namespace efcurve {

engine::AnimationCurve Read(const nlohmann::json& j);

}  // namespace efcurve
