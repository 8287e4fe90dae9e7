#pragma once
// Per-renderer material values (colours by shader property name) that override the shared
// material without copying it, as effects animate them; shader property ids are stable for
// the process. A plain value; main thread only.
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {

class MaterialPropertyBlock {
 public:
  // The id of a shader property name: the same name always gives the same id, never 0.
  static int PropertyToID(std::string_view name);

  // A colour not set reads (0, 0, 0, 0), as the engine's blocks give.
  Color GetColor(int id) const {
    auto it = mColors.find(id);
    return it == mColors.end() ? Color{0, 0, 0, 0} : it->second;
  }
  Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
  void SetColor(int id, Color c) { mColors.insert_or_assign(id, c); }
  void SetColor(std::string_view name, Color c) { SetColor(PropertyToID(name), c); }
  bool HasColor(int id) const { return mColors.count(id) != 0; }
  bool isEmpty() const { return mColors.empty(); }
  void Clear() { mColors.clear(); }

 private:
  std::map<int, Color> mColors;
};

}  // namespace engine
