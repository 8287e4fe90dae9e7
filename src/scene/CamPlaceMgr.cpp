/*
 * Keeps the lists of markers and picks the current place and target by a full scan whenever a
 * registration may change them. A priority edited afterwards counts only from the next scan.
 */
#include "scene/CamPlaceMgr.h"

#include <algorithm>

namespace {
template <class T>
bool Listed(const std::vector<engine::Handle<T>>& list, T* p) {
  return std::any_of(list.begin(), list.end(), [&](const engine::Handle<T>& h) { return h.Get() == p; });
}
template <class T>
void Drop(std::vector<engine::Handle<T>>& list, T* p) {
  // Handles whose object is gone leave in the same pass, so dead entries do not pile up.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const engine::Handle<T>& h) { return h.Get() == p || !h; }),
             list.end());
}
template <class T>
T* Highest(const std::vector<engine::Handle<T>>& list) {
  T* best = nullptr;
  for (const auto& h : list) {
    T* p = h.Get();
    // The strict comparison keeps the earlier entry on a tie: priorities 1, 3, 3 give the second.
    if (p && (!best || p->nPriority > best->nPriority)) best = p;
  }
  return best;
}
}  // namespace

void CamPlaceMgr::RegPlace(CamPlace* place) {
  if (!place || Listed(lstPlace, place)) return;
  lstPlace.emplace_back(place);
  _RecalcCur();
}

void CamPlaceMgr::UnRegPlace(CamPlace* place) {
  if (!place) return;
  Drop(lstPlace, place);
  // Removing a marker that was not current cannot change the choice.
  if (mCurPlace.Get() == place || !mCurPlace) _RecalcCur();
}

void CamPlaceMgr::RegTarget(CamTarget* targ) {
  if (!targ || Listed(lstTarg, targ)) return;
  lstTarg.emplace_back(targ);
  _RecalcCur();
}

void CamPlaceMgr::UnRegTarget(CamTarget* targ) {
  if (!targ) return;
  Drop(lstTarg, targ);
  if (mCurTarg.Get() == targ || !mCurTarg) _RecalcCur();
}

void CamPlaceMgr::Clear() {
  mCurPlace.Reset();
  mCurTarg.Reset();
  lstPlace.clear();
  lstTarg.clear();
}

void CamPlaceMgr::_RecalcCur() {
  mCurPlace = Highest(lstPlace);
  mCurTarg = Highest(lstTarg);
}
