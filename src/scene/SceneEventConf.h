#pragma once
// Holder of the scene event rules: the rows regrouped by scene index, each scene's rows in
// table order (they need not be adjacent). A row's `script` is server-delivered Lua kept as
// data only: nothing here runs it. A delivery replaces the whole content; the rows handed
// out live as long as that delivery. Process-wide, main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Cfg/SceneEvent.pb.h"
#include "core/Singleton.h"

class SceneEventConf : public Singleton<SceneEventConf> {
 public:
  using Row = Config::SceneEvent::Item;
  struct SceneEventConfForScene {
    int64_t scene = 0;
    std::vector<const Row*> events;
  };

  void SetConfig(std::shared_ptr<const Config::SceneEvent> conf_src);
  bool data_complete() const { return !dicEventForScene.empty(); }
  const SceneEventConfForScene* GetByScene(int32_t sceneidx) const;

  std::map<int64_t, SceneEventConfForScene> dicEventForScene;

 private:
  std::shared_ptr<const Config::SceneEvent> mConf;
};
