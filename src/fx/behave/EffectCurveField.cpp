/*
 * Builds an engine curve from a template's JSON, adding keys in array order and checking each
 * key's shape before its numbers are read.
 */
#include "fx/behave/EffectCurveField.h"

#include "platform/engine/ComponentRegistry.h"

engine::AnimationCurve ReadEffectCurve(const nlohmann::json& j) {
  engine::AnimationCurve c;
  if (j.is_null()) return c;
  if (!j.is_array()) throw engine::TemplateError("expected an array of curve keys");
  for (const auto& k : j) {
    if (!k.is_array() || (k.size() != 2 && k.size() != 4)) throw engine::TemplateError("bad curve key");
    engine::Keyframe key;
    key.time = engine::fields::Float(k[0]);
    key.value = engine::fields::Float(k[1]);
    // A two-number key keeps the Keyframe's default tangents; [0, 1, 0, 2] sets in 0 and out 2.
    if (k.size() == 4) {
      key.inTangent = engine::fields::Float(k[2]);
      key.outTangent = engine::fields::Float(k[3]);
    }
    c.AddKey(key);
  }
  return c;
}
