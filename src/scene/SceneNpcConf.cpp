/*
 * Indexes the placement table by scene and answers lookups from that index; a second part builds
 * such a table from text. SetConfig keeps the table alive and stores pointers to its rows, so
 * lookups copy no rows and their results hold only while that table lives. _ParseSceneNPC just
 * returns its table, which must go through SetConfig before lookups can see it.
 */
#include "scene/SceneNpcConf.h"

#include <ranges>
#include <string>

#include "core/GameUtils.h"

void SceneNpcConf::SetConfig(std::shared_ptr<const Config::SceneNPC> conf_src) {
  // The index points into the old table, so it is cleared before that table is let go. A null
  // table leaves it empty, and data_complete then reports false.
  mNpcBySceneId.clear();
  mConf = std::move(conf_src);
  if (!mConf) return;
  for (const Row& r : mConf->item()) {
    SceneNpcConfInScene& g = mNpcBySceneId[r.scene()];
    g.scene = r.scene();
    g.npcs.push_back(&r);
  }
}

const SceneNpcConf::SceneNpcConfInScene* SceneNpcConf::GetSceneNPCConf(int32_t scene_idx) const {
  auto it = mNpcBySceneId.find(scene_idx);
  return it == mNpcBySceneId.end() ? nullptr : &it->second;
}

const SceneNpcConf::Row* SceneNpcConf::GetNPC(int32_t scene_idx, int32_t sn) const {
  if (const auto* g = GetSceneNPCConf(scene_idx))
    for (const Row* r : g->npcs)
      if (r->serial() == sn) return r;
  return nullptr;
}

std::optional<std::vector<const SceneNpcConf::Row*>> SceneNpcConf::GetNPCGroup(int32_t scene_idx, int32_t group) const {
  const auto* g = GetSceneNPCConf(scene_idx);
  if (!g) return std::nullopt;
  std::vector<const Row*> out;
  for (const Row* r : g->npcs)
    if (r->group_id() == group) out.push_back(r);
  return out;
}

namespace {
// The TAB-separated fields of each line of a text, a trailing CR dropped.
template <class F>
void ForEachLine(std::string_view ta, F&& fn) {
  std::vector<std::string_view> cols;
  for (auto part : std::views::split(ta, '\n')) {
    std::string_view line(part.begin(), part.end());
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    cols.clear();
    // Two tabs in a row give an empty field, so later columns keep their index. The views point
    // into the text, and cols is reused for the next line.
    for (auto c : std::views::split(line, '\t')) cols.emplace_back(c.begin(), c.end());
    fn(cols);
  }
}
int32_t Int(std::string_view s) {
  int32_t v = 0;
  return GameUtils::TryParseInt(s, v) ? v : 0;
}
float Float(std::string_view s) {
  float v = 0;
  return GameUtils::TryParseFloat(s, v) ? v : 0;
}
}  // namespace

std::shared_ptr<Config::SceneNPC> SceneNpcConf::_ParseSceneNPC(std::string_view ta) {
  auto table = std::make_shared<Config::SceneNPC>();
  ForEachLine(ta, [&](const std::vector<std::string_view>& f) {
    // Index 16 is the last one read below; further fields are ignored, and a blank last line is
    // dropped here too.
    if (f.size() < 17) return;
    Row* r = table->add_item();
    r->set_scene(Int(f[1]));
    r->set_serial(Int(f[2]));
    r->set_group_id(Int(f[3]));
    r->set_npcidx(Int(f[4]));
    r->set_level(std::string(f[5]));
    r->set_postype(std::string(f[6]));
    r->set_cellx(Float(f[7]));
    r->set_cellz(Float(f[8]));
    r->set_face(Int(f[9]));
    r->set_borneff(std::string(f[10]));
    r->set_ai(std::string(f[11]));
    r->set_attr(Int(f[12]));
    r->set_attrref(Float(f[13]));
    r->set_ustate(std::string(f[14]));
    r->set_drop_group(Int(f[15]));
    r->set_drop_multiple(Int(f[16]));
  });
  return table;
}
