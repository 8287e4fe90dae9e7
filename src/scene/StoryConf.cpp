/*
 * Appends one record per matching element, so parsing a second document adds to the list already
 * held.
 */
#include "scene/StoryConf.h"

#include "core/GameUtils.h"

void StoryConf::ParseXml(pugi::xml_node el) {
  for (const pugi::xpath_node& xn : el.select_nodes(".//Node")) {
    StoryNodeConf conf;
    int32_t t = 0;
    if (GameUtils::TryParseInt(xn.node().attribute("type").value(), t)) conf.eType = static_cast<eStoryNodeType>(t);
    lstNode.push_back(conf);
  }
}
