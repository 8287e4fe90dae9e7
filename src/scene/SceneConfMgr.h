#pragma once
// Holder of the scene table (configuration type 500): the row of a scene index. Stand-in
// until the scene tables land: the table is set whole by whoever has it. Main thread only.
#include <cstdint>
#include <memory>

#include "Cfg/SceneBase.pb.h"
#include "core/Singleton.h"

class SceneConfMgr : public Singleton<SceneConfMgr> {
 public:
  // The first row with that idx, or none.
  const Config::SceneBase::Item* GetSceneConf(int32_t idx) const {
    if (!mSceneBaseConf) return nullptr;
    for (const auto& row : mSceneBaseConf->item())
      if (row.idx() == idx) return &row;
    return nullptr;
  }

  std::shared_ptr<Config::SceneBase> mSceneBaseConf;
};
