#pragma once
// A value that wraps inside [min, max), and the wrap itself. Plain value; a zero range
// gives no meaningful result.
struct CircularValue {
  float min = 0;
  float max = 0;
  float value = 0;  // assigning it directly stores without wrapping

  void SetBounds(float fMin, float fMax) {
    min = fMin;
    max = fMax;
  }
  void SetValue(float v);
};

// t - floor(t / length) * length, clamped to [0, length].
float RepeatValue(float t, float length);
