#pragma once
// Holder of the scene event rules: the rows regrouped by scene index, each scene's rows in
// table order (they need not be adjacent). A row's `script` is server-delivered Lua kept as
// data only: nothing here runs it. A delivery replaces the whole content. Held rows: shared
// ownership. A scene's group shares the table of its delivery, so a holder of the group (a
// scene's event machine) keeps its rows alive and unchanged whatever is delivered meanwhile.
// Process-wide, main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "Cfg/SceneEvent.pb.h"
#include "core/Singleton.h"

class SceneEventConf : public Singleton<SceneEventConf> {
 public:
  using Row = Config::SceneEvent::Item;
  struct SceneEventConfForScene {
    int64_t scene = 0;
    // Rows of `table`, which the group keeps alive.
    std::vector<const Row*> events;
    std::shared_ptr<const Config::SceneEvent> table;
  };
  using SceneGroup = std::shared_ptr<const SceneEventConfForScene>;

  void SetConfig(std::shared_ptr<const Config::SceneEvent> conf_src);
  bool data_complete() const { return !dicEventForScene.empty(); }
  SceneGroup GetByScene(int32_t sceneidx) const;

  // Rows of a TAB-separated text, one a line (no header): `idx` the count of rows read
  // before, field 0 ignored, then scene, event_type, event_arg, delay, action_type,
  // action_arg, script; a line of fewer than 8 fields is skipped, a number that does not
  // parse reads 0. FormatError for an unknown "#" name (the whole text is refused).
  static std::shared_ptr<Config::SceneEvent> _ParseSceneEvent(std::string_view ta);
  // "#NAME" gives the event number of that name (FormatError when unknown); any other text
  // is read as an integer, 0 when it is not one.
  static int32_t _AutoTranslateSceneEv(std::string_view s);

  std::map<int64_t, SceneGroup> dicEventForScene;

 private:
  std::shared_ptr<const Config::SceneEvent> mConf;
};
