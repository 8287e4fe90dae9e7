/*
 * A dialog id is appended only when a linear search misses it, so insertion order is kept.
 */
#include "lobby/LoadLevel_PreloadResource.h"

#include <algorithm>

LoadLevel_PreloadResource& LoadLevel_PreloadResource::Instance() {
  static LoadLevel_PreloadResource inst;
  return inst;
}

bool LoadLevel_PreloadResource::AddDialog(int32_t id) {
  if (std::find(lstDialog.begin(), lstDialog.end(), id) != lstDialog.end()) return false;
  lstDialog.push_back(id);
  return true;
}
