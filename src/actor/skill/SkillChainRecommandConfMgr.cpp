/*
 * Turns an XML text into a map from skill id to the ids recommended after it; the constructor
 * fills mapConf with it once and GetByIndex searches that map.
 */
#include "actor/skill/SkillChainRecommandConfMgr.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/ConfTextRows.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "core/XmlUtils.h"
#include "data/ConfigMgr.h"

bool SkillChainRecommandConf::HasNextFor(int32_t n) const {
  return std::find(arNext.begin(), arNext.end(), n) != arNext.end();
}

SkillChainRecommandConfMgr::SkillChainRecommandConfMgr() {
  if (std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("SkillRecommand"))
    mapConf = ParseText(*text);
}

std::map<int32_t, SkillChainRecommandConf> SkillChainRecommandConfMgr::ParseText(std::string_view text) {
  std::map<int32_t, SkillChainRecommandConf> out;
  pugi::xml_document doc;
  if (pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size()); !res) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, std::string("SkillRecommand unreadable: ") + res.description());
    return out;
  }
  ConfTextRows::ForEachElement(doc, "Skill", [&](const pugi::xml_node& el) {
    // The try sits inside the callback for one element, so a throw drops that element alone and
    // the walk goes on to the next.
    try {
      SkillChainRecommandConf c;
      c.idx = XmlUtils::XmlGetAttr_Int(el, "id", 0);
      c.arNext = GameUtils::String2IntList(el.attribute("next").value());
      out[c.idx] = std::move(c);
    } catch (const std::exception& e) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, std::string("SkillRecommand element skipped: ") + e.what());
    }
  });
  return out;
}

const SkillChainRecommandConf* SkillChainRecommandConfMgr::GetByIndex(int32_t idx) const {
  auto it = mapConf.find(idx);
  // Points into mapConf, whose nodes do not move when other entries are added; it lasts until its
  // entry is erased or the map is replaced.
  return it == mapConf.end() ? nullptr : &it->second;
}
