/*
 * Turns a flat event table into groups by scene, and reads such a table from text. SetConfig
 * builds the groups that GetByScene hands out. _ParseSceneEvent stands apart: it returns a table
 * without installing it.
 */
#include "scene/SceneEventConf.h"

#include <ranges>
#include <string>

#include "Def/Common.pb.h"
#include "core/FormatError.h"
#include "core/GameUtils.h"

void SceneEventConf::SetConfig(std::shared_ptr<const Config::SceneEvent> conf_src) {
  dicEventForScene.clear();
  mConf = std::move(conf_src);
  // A null table ends here with the old groups already dropped, so data_complete turns false.
  if (!mConf) return;
  // Groups are filled through mutable pointers, then moved into the map of const ones. Rows of
  // scenes 5, 7, 5 give scene 5 the first and third row.
  std::map<int64_t, std::shared_ptr<SceneEventConfForScene>> groups;
  for (const Row& r : mConf->item()) {
    std::shared_ptr<SceneEventConfForScene>& g = groups[r.scene()];
    if (!g) {
      g = std::make_shared<SceneEventConfForScene>();
      g->scene = r.scene();
      g->table = mConf;
    }
    g->events.push_back(&r);
  }
  for (auto& [scene, g] : groups) dicEventForScene.emplace(scene, std::move(g));
}

SceneEventConf::SceneGroup SceneEventConf::GetByScene(int32_t sceneidx) const {
  auto it = dicEventForScene.find(sceneidx);
  return it == dicEventForScene.end() ? nullptr : it->second;
}

int32_t SceneEventConf::_AutoTranslateSceneEv(std::string_view s) {
  if (!s.empty() && s.front() == '#') {
    Def::EventType v{};
    if (!Def::EventType_Parse(std::string(s.substr(1)), &v)) throw FormatError("unknown event name " + std::string(s));
    return static_cast<int32_t>(v);
  }
  int32_t v = 0;
  return GameUtils::TryParseInt(s, v) ? v : 0;
}

std::shared_ptr<Config::SceneEvent> SceneEventConf::_ParseSceneEvent(std::string_view ta) {
  auto table = std::make_shared<Config::SceneEvent>();
  auto num = [](std::string_view s) {
    int32_t v = 0;
    return GameUtils::TryParseInt(s, v) ? v : 0;
  };
  std::vector<std::string_view> f;
  for (auto part : std::views::split(ta, '\n')) {
    std::string_view line(part.begin(), part.end());
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    f.clear();
    // Empty fields between tabs are kept, so later columns do not shift.
    for (auto c : std::views::split(line, '\t')) f.emplace_back(c.begin(), c.end());
    if (f.size() < 8) continue;
    Row* r = table->add_item();
    // Taken after add_item, so the first row gets 0; a skipped line uses up no number.
    r->set_idx(table->item_size() - 1);
    r->set_scene(num(f[1]));
    r->set_event_type(_AutoTranslateSceneEv(f[2]));
    r->set_event_arg(num(f[3]));
    r->set_delay(num(f[4]));
    r->set_action_type(_AutoTranslateSceneEv(f[5]));
    r->set_action_arg(num(f[6]));
    r->set_script(std::string(f[7]));
  }
  return table;
}
