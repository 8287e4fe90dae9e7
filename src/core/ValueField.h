#pragma once
// A 2D grid of floats indexed [x, y] with cell-wise arithmetic and blurring (the battle
// influence field). Get and Set need coordinates inside the grid and throw
// std::out_of_range otherwise. Main thread.
#include <functional>
#include <vector>

class ValueField {
 public:
  using SetValueDelegate = std::function<float(float)>;

  ValueField() = default;
  ValueField(int x, int y);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  void Set(int x, int y, float v) { arValus[Index(x, y)] = v; }
  float Get(int x, int y) const { return arValus[Index(x, y)]; }
  float GetClamped(int x, int y) const;

  ValueField CloneNew() const { return *this; }
  // Both do nothing unless the grids have the same width and height.
  void CopyFrom(const ValueField& vf);
  void Add(const ValueField& vf);
  // Cells are visited row by row (y from 0), each row by x from 0.
  void SetAll(float v);
  void Mul(float v);
  void Calc(const SetValueDelegate& svdelg);
  // Adds v to x1 <= x < x2, y1 <= y < y2 after clamping the corners to the grid; the upper
  // corner is clamped to the last cell and excluded, so the last row and column stay.
  void AddRect(int x1, int y1, int x2, int y2, float v);
  // A blurred copy into vfDest (at least as large): 0 copies, 1 a 5-cell cross, any other
  // value a 13-cell diamond; edges repeat.
  void ComputeBlur(ValueField& vfDest, int blur_extend) const;

 private:
  size_t Index(int x, int y) const;
  int mWidth = 0;
  int mHeight = 0;
  std::vector<float> arValus;  // x-major: [x * height + y]
};
