#pragma once
// The template form of an effect component's curve: an array of keys, each [time, value] or
// [time, value, inTangent, outTangent]; null or an empty array is no curve. Anything else
// throws TemplateError, so a bad template gives no object.
#include <nlohmann/json.hpp>

#include "platform/engine/AnimationCurve.h"

engine::AnimationCurve ReadEffectCurve(const nlohmann::json& j);
