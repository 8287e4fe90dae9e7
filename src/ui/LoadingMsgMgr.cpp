/*
 * Loads weighted tips from configuration XML into lstGroups and draws one for a role. _LoadConf
 * fills the list; GetRandomMsg asks _GetGroupForPlayer for the group and then walks its running
 * weight sum. A role without a matching group gets an empty string.
 */
#include "ui/LoadingMsgMgr.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/LogMgr.h"
#include "core/XmlUtils.h"
#include "data/ConfigMgr.h"
#include "platform/engine/Engine.h"

namespace {

// Every element of that name below `el`, at any depth, in document order.
void Descendants(pugi::xml_node el, const char* name, std::vector<pugi::xml_node>& out) {
  for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (std::string_view(c.name()) == name) out.push_back(c);
    // The search also goes below a match, so a nested element is listed itself and its tips count
    // for the outer group as well.
    Descendants(c, name, out);
  }
}

}  // namespace

void LoadingMsgMgr::_LoadConf() {
  // Cleared before anything can fail, so a reload without usable text leaves no old groups.
  lstGroups.clear();
  std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("LoadingTips");
  if (!text) return;
  pugi::xml_document doc;
  if (!doc.load_string(text->c_str())) {
    LogMgr::LogWarning(LogMgr::LOG_UI, "LoadingTips: not an XML document");
    return;
  }
  std::vector<pugi::xml_node> groups;
  Descendants(doc, "Group", groups);
  try {
    for (pugi::xml_node g : groups) {
      LoadingMsgGroup grp;
      grp.nLevelMin = XmlUtils::XmlGetAttr_Int(g, "LevelMin");
      grp.nLevelMax = XmlUtils::XmlGetAttr_Int(g, "LevelMax");
      grp.nClass = XmlUtils::XmlGetAttr_Int(g, "Class");
      std::vector<pugi::xml_node> tips;
      Descendants(g, "Tip", tips);
      for (pugi::xml_node t : tips)
        grp.arMsg.push_back({t.attribute("Text").as_string(), XmlUtils::XmlGetAttr_Int(t, "Weight", 100)});
      // Added only once fully read: an exception drops this group and those after it, and the
      // earlier ones stay.
      lstGroups.push_back(std::move(grp));
    }
  } catch (const std::exception& e) {
    LogMgr::LogWarning(LogMgr::LOG_UI, std::string("LoadingTips: ") + e.what());
  }
}

const LoadingMsgMgr::LoadingMsgGroup* LoadingMsgMgr::_GetGroupForPlayer(const Def::Role* pl) const {
  if (!pl) return nullptr;
  for (const LoadingMsgGroup& g : lstGroups)
    if (g.nLevelMin <= pl->lvl() && pl->lvl() <= g.nLevelMax && (g.nClass == 0 || g.nClass == pl->cls())) return &g;
  return nullptr;
}

std::string LoadingMsgMgr::GetRandomMsg(const Def::Role* pl) const {
  const LoadingMsgGroup* g = _GetGroupForPlayer(pl);
  if (!g) return {};
  int64_t sum = 0;  // wide: weights come from data
  for (const MsgAndWeight& m : g->arMsg) sum += m.weight;
  engine::Engine* eng = engine::Engine::Current();
  // The sum is capped because Range takes int.
  const int64_t r = sum > 0 && eng ? eng->random().Range(0, static_cast<int>(std::min<int64_t>(sum, INT32_MAX))) : 0;
  int64_t run = 0;
  for (const MsgAndWeight& m : g->arMsg) {
    run += m.weight;
    // With weights 30 and 70, r up to 30 returns the first tip and r from 31 the second.
    if (run >= r) return m.msg;
  }
  return {};
}
