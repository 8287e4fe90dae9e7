#pragma once
// A float interval read from configuration text ("a" or "a,b"): random volumes, pitches,
// delays and distances, and range tests. A plain value; main thread (the draw uses the
// engine's shared generator).
#include <string_view>

struct ValueRange {
  float v1 = 0;  // lower bound for Contains
  float v2 = 0;

  void Set(float v) { v1 = v2 = v; }
  void Set(float a, float b) { v1 = a; v2 = b; }
  // Drawn from the current engine's shared generator, both bounds included; v1 without an engine.
  float RandValue() const;
  bool Contains(float v) const { return v1 <= v && v <= v2; }
  // No number: (fDefault, fDefault); one: (a, a); more: the first two. Pieces that are not
  // numbers read as 0; nothing here throws.
  static ValueRange Parse(std::string_view s, float fDefault);
};
