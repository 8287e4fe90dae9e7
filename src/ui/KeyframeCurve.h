#pragma once
// A keyframed curve: keys of time, value, in and out tangents, cubic Hermite between keys,
// clamped to the end values outside them; a time that is no number reads as the first key;
// no keys read as 0. Stands in for the engine's keyframed curve, which the engine layer does
// not have. Template form: an array of keys, each [time, value] or [time, value, inTangent,
// outTangent].
#include <nlohmann/json.hpp>

#include <vector>

#include "platform/engine/ComponentRegistry.h"

struct KeyframeCurve {
  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
  };
  std::vector<Key> keys;  // ascending time

  KeyframeCurve() = default;
  KeyframeCurve(std::initializer_list<Key> k) : keys(k) {}
  float Evaluate(float t) const;
};

namespace engine::fields {
template <>
KeyframeCurve Read<KeyframeCurve>(const nlohmann::json& j, const ObjectLookup& find);
}
