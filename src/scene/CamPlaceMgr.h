#pragma once
// The registered camera places and look targets and the current one of each: the first
// registered of the highest priority (ties go to the earlier). Lives for the process;
// holds weak handles, so destroyed places read as gone. Main thread only.
#include <vector>

#include "core/Singleton.h"
#include "platform/engine/Object.h"
#include "scene/CamPlace.h"

class CamPlaceMgr : public Singleton<CamPlaceMgr> {
 public:
  void RegPlace(CamPlace* place);
  void UnRegPlace(CamPlace* place);
  void RegTarget(CamTarget* targ);
  void UnRegTarget(CamTarget* targ);
  void Clear();

  CamPlace* CurPlace() const { return mCurPlace.Get(); }
  CamTarget* CurTarget() const { return mCurTarg.Get(); }

  std::vector<engine::Handle<CamPlace>> lstPlace;
  std::vector<engine::Handle<CamTarget>> lstTarg;
  engine::Handle<CamPlace> mCurPlace;
  engine::Handle<CamTarget> mCurTarg;

 private:
  void _RecalcCur();
};
