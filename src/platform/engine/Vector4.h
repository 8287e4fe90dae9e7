#pragma once
// A four-float vector, as shaders take their vector parameters. Plain value.
namespace engine {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const Vector4&) const = default;
};

}  // namespace engine
