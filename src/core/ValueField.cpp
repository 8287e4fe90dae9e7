/*
 * Stores the grid in one flat vector and does cell arithmetic on it. Access by coordinates goes
 * through Index, which checks the bounds, while whole-grid operations run over the vector
 * directly. Operations on two grids pair cells by vector position, which is why CopyFrom and Add
 * insist on equal dimensions.
 */
#include "core/ValueField.h"

#include <algorithm>
#include <stdexcept>
#include <string>

// Negative sizes give an empty grid; cells start at 0. The vector's size reads mWidth and mHeight,
// so they must stay declared before it.
ValueField::ValueField(int x, int y)
    : mWidth(std::max(x, 0)), mHeight(std::max(y, 0)), arValus(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight)) {}

size_t ValueField::Index(int x, int y) const {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    throw std::out_of_range("ValueField cell (" + std::to_string(x) + ", " + std::to_string(y) + ") outside " +
                            std::to_string(mWidth) + " x " + std::to_string(mHeight));
  // In a grid 4 wide and 3 high, (2, 1) is at 2 * 3 + 1 = 7.
  return static_cast<size_t>(x) * static_cast<size_t>(mHeight) + static_cast<size_t>(y);
}

float ValueField::GetClamped(int x, int y) const {
  // The lower bound is applied last, so an empty grid yields index 0 and Get throws.
  x = std::max(std::min(x, mWidth - 1), 0);
  y = std::max(std::min(y, mHeight - 1), 0);
  return Get(x, y);
}

void ValueField::CopyFrom(const ValueField& vf) {
  if (vf.mWidth == mWidth && vf.mHeight == mHeight) arValus = vf.arValus;
}

void ValueField::Add(const ValueField& vf) {
  if (vf.mWidth != mWidth || vf.mHeight != mHeight) return;
  for (size_t i = 0; i < arValus.size(); ++i) arValus[i] += vf.arValus[i];
}

void ValueField::SetAll(float v) { std::fill(arValus.begin(), arValus.end(), v); }

void ValueField::Mul(float v) {
  for (float& c : arValus) c *= v;
}

void ValueField::Calc(const SetValueDelegate& svdelg) {
  for (int y = 0; y < mHeight; ++y)
    for (int x = 0; x < mWidth; ++x) Set(x, y, svdelg(Get(x, y)));
}

void ValueField::AddRect(int x1, int y1, int x2, int y2, float v) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, mWidth - 1);
  y2 = std::min(y2, mHeight - 1);
  // On a 10 x 10 grid, corners (-3, 2) and (20, 5) change x 0 to 8 and y 2 to 4. Reversed corners
  // change nothing.
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) arValus[Index(x, y)] += v;
}

void ValueField::ComputeBlur(ValueField& vfDest, int blur_extend) const {
  if (blur_extend == 0) {
    vfDest.CopyFrom(*this);
    return;
  }
  for (int y = 0; y < mHeight; ++y)
    for (int x = 0; x < mWidth; ++x) {
      // vfDest must be another grid, or later cells would read values already blurred. The weights
      // sum to about 1, keeping a uniform field level. With blur_extend 1, corner (0, 0) counts
      // three times, as its two outside neighbours clamp back to it.
      auto g = [&](int dx, int dy) { return GetClamped(x + dx, y + dy); };
      float v;
      if (blur_extend == 1) {
        const float k = 0.2f;
        v = k * g(0, 0) + k * g(-1, 0) + k * g(1, 0) + k * g(0, -1) + k * g(0, 1);
      } else {
        const float k = 0.07692308f;
        v = k * g(0, 0) + k * g(-2, 0) + k * g(-1, 0) + k * g(1, 0) + k * g(2, 0) + k * g(0, -1) + k * g(0, -2) +
            k * g(0, 1) + k * g(0, 2) + k * g(-1, -1) + k * g(1, -1) + k * g(-1, 1) + k * g(1, 1);
      }
      vfDest.Set(x, y, v);
    }
}
