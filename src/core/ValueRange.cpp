/*
 * Draws from a float interval and builds one from text, using the engine's generator and
 * GameUtils' number list.
 */
#include "core/ValueRange.h"

#include "core/GameUtils.h"
#include "platform/engine/Engine.h"

float ValueRange::RandValue() const {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->random().Range(v1, v2) : v1;
}

// Bounds are not sorted: numbers 5 and 2 give v1 = 5 and v2 = 2, a range in which Contains finds
// nothing.
ValueRange ValueRange::Parse(std::string_view s, float fDefault) {
  std::vector<float> ar = GameUtils::String2FloatList(s);
  ValueRange r;
  if (ar.empty()) r.Set(fDefault);
  else if (ar.size() == 1) r.Set(ar[0]);
  else r.Set(ar[0], ar[1]);
  return r;
}
